// The registry of a new device: a few keys under each root with values of
// every common type, as a Pocket PC comes from the factory. The device
// class key has no "DisplayName", so programs show their own label for it.
#include <string>
#include <string_view>

#include <winerror.h>
#include <winreg.h>

#include "registry/names.h"
#include "registry/session.h"

namespace qev::registry {

namespace {

using namespace std::string_view_literals;

// One row sets at most one value below a root. DataOf picks text, number or bytes by type and
// ignores the other two, so a row leaves those empty or 0.
struct SeedValue {
    int root;                // 0 to 3: HKEY_CLASSES_ROOT to HKEY_USERS
    const char16_t* path;
    const char16_t* name;    // nullptr: the key alone
    DWORD type;
    std::u16string_view text;  // string types, with the zeros between strings of a multi-string
    DWORD number;              // REG_DWORD
    std::string_view bytes;    // REG_BINARY
};

// Added to kFirstRootId to find a root's node, so these numbers must keep the order in which the
// store inserts its roots.
constexpr int kClasses = 0, kUser = 1, kMachine = 2, kUsers = 3;

// Texts with zeros inside carry the sv suffix, because a view made from a plain literal would end
// at its first zero. An empty name means the key's default value, while a null name makes the key
// and sets nothing. Rows may share a path: its keys are made by the first row that needs them, so
// the order of rows is also the order of creation.
const SeedValue kDefaults[] = {
    {kClasses, u".txt", u"", REG_SZ, u"txtfile", 0, {}},
    {kClasses, u"txtfile", u"", REG_SZ, u"Text Document", 0, {}},
    {kClasses, u"txtfile\\DefaultIcon", u"", REG_SZ, u"\\Windows\\pword.exe,-102", 0, {}},
    {kClasses, u"txtfile\\Shell\\Open\\Command", u"", REG_SZ, u"pword.exe -opentxt %1", 0, {}},
    {kClasses, u".htm", u"", REG_SZ, u"htmlfile", 0, {}},
    {kClasses, u"htmlfile", u"", REG_SZ, u"HTML Document", 0, {}},
    {kClasses, u"htmlfile\\Shell\\Open\\Command", u"", REG_SZ, u"iexplore.exe file:%1", 0, {}},
    {kClasses, u"CLSID\\{000214A0-0000-0000-C000-000000000046}", nullptr, 0, {}, 0, {}},
    {kUser, u"ControlPanel\\Owner", u"Owner", REG_BINARY, {}, 0, "P\0o\0c\0k\0e\0t\0 \0P\0C\0\0\0"sv},
    {kUser, u"ControlPanel\\Owner", u"ShowOwner", REG_DWORD, {}, 0, {}},
    {kUser, u"ControlPanel\\Volume", u"Volume", REG_DWORD, {}, 0xFFFFFFFF, {}},
    {kUser, u"ControlPanel\\Volume", u"Screen", REG_DWORD, {}, 0x00000001, {}},
    {kUser, u"ControlPanel\\Backlight", u"BatteryTimeout", REG_DWORD, {}, 30, {}},
    {kUser, u"ControlPanel\\Backlight", u"ACTimeout", REG_DWORD, {}, 60, {}},
    {kUser, u"ControlPanel\\Sounds\\Alarm1", u"Sound", REG_SZ, u"\\Windows\\Alarm1.wav", 0, {}},
    {kUser, u"ControlPanel\\Sounds\\Alarm1", u"Script", REG_SZ, u"p", 0, {}},
    {kUser, u"Software\\Microsoft\\Clock", u"AlarmSnooze", REG_DWORD, {}, 5, {}},
    {kMachine, u"Ident", u"Name", REG_SZ, u"PocketPC", 0, {}},
    {kMachine, u"Ident", u"Desc", REG_SZ, u"Pocket PC", 0, {}},
    {kMachine, u"Ident", u"OrigName", REG_SZ, u"PocketPC", 0, {}},
    {kMachine, u"Comm\\Tcpip\\Linkage", u"Bind", REG_MULTI_SZ, u"PPP\0NE20001\0"sv, 0, {}},
    {kMachine, u"Comm\\Tcpip\\Parms", u"DhcpMaxRetry", REG_DWORD, {}, 2, {}},
    {kMachine, u"Comm\\Tcpip\\Parms", u"Domain", REG_SZ, u"", 0, {}},
    {kMachine, u"Drivers\\BuiltIn\\Serial", u"Dll", REG_SZ, u"Serial.dll", 0, {}},
    {kMachine, u"Drivers\\BuiltIn\\Serial", u"Prefix", REG_SZ, u"COM", 0, {}},
    {kMachine, u"Drivers\\BuiltIn\\Serial", u"Index", REG_DWORD, {}, 1, {}},
    {kMachine, u"Init", u"Launch10", REG_SZ, u"shell32.exe", 0, {}},
    {kMachine, u"Init", u"Launch20", REG_SZ, u"device.exe", 0, {}},
    {kMachine, u"Init", u"Launch30", REG_SZ, u"gwes.exe", 0, {}},
    {kMachine, u"Init", u"Depend30", REG_BINARY, {}, 0, "\x14\x00"sv},
    {kMachine, u"Loader", u"SystemPath", REG_MULTI_SZ, u"\\Windows\\\0"sv, 0, {}},
    {kMachine, u"Software\\Microsoft\\Shell", u"StartMenuFolder", REG_EXPAND_SZ, u"%windir%\\Start Menu", 0, {}},
    {kMachine, u"Software\\Microsoft\\Internet Explorer\\Main", u"Start Page", REG_SZ,
     u"file://\\Windows\\default.htm", 0, {}},
    {kUsers, u".Default\\ControlPanel\\Desktop", u"Wallpaper", REG_SZ, u"", 0, {}},
    {kUsers, u".Default\\ControlPanel\\Desktop", u"TileWallpaper", REG_DWORD, {}, 0, {}},
};

// The bytes a value is stored as: texts with their terminating zero (a
// multi-string ends with an empty string), numbers little-endian.
std::string DataOf(const SeedValue& seed)
{
    switch (seed.type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ: {
        std::u16string text(seed.text);
        // The multi-string "PPP\0NE20001\0" has 12 characters with its own zeros; this one makes
        // 13, stored as 26 bytes. An empty text still gives 2 bytes.
        text.push_back(u'\0');
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    }
    case REG_DWORD: {
        // Shifting gives the same byte order on every processor: 30 becomes 1E 00 00 00.
        const char bytes[4] = {char(seed.number), char(seed.number >> 8), char(seed.number >> 16),
                               char(seed.number >> 24)};
        return std::string(bytes, sizeof bytes);
    }
    // Bytes keep their exact length and get no terminator, so a binary value that needs closing
    // zeros must spell them out in its row.
    default: return std::string(seed.bytes);
    }
}

}  // namespace

// Runs in the transaction that creating the schema left open, and does not commit. Open in
// session.cpp commits once every row is in; if a row fails it closes the store instead, which
// rolls back tables, roots and rows together, so no half-filled registry stays behind.
LONG SeedDefaultRegistry(Image& image)
{
    std::vector<std::u16string_view> names;
    for (const SeedValue& seed : kDefaults) {
        KeyNode* key = nullptr;
        LONG error = image.Node(kFirstRootId + seed.root, key);
        SplitKeyPath(seed.path, names);
        for (size_t i = 0; error == ERROR_SUCCESS && i < names.size(); ++i) {
            KeyNode* child = nullptr;
            // Only a missing key leads to creation; other errors end the walk. The second
            // "ControlPanel\\Owner" row finds both keys made by the first and just adds its value.
            error = image.Child(*key, names[i], child);
            if (error == ERROR_FILE_NOT_FOUND)
                error = image.CreateChild(*key, names[i], child);
            // After a failure child may be null, but error then stops the loop and skips the write
            // below, so key is not used again.
            key = child;
        }
        if (error == ERROR_SUCCESS && seed.name) {
            std::string data = DataOf(seed);
            error = image.SetValue(*key, seed.name, seed.type, reinterpret_cast<const BYTE*>(data.data()), data.size());
        }
        if (error != ERROR_SUCCESS)
            return error;
    }
    return ERROR_SUCCESS;
}

}  // namespace qev::registry
