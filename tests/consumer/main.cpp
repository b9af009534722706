// Creates, enumerates, queries and deletes keys and values in the device
// registry named by QEV_DEVICE_DIR, and sees a change another process makes.
#include <windows.h>

#include "host.h"

namespace {

// kChild lies directly below kBase, so creating the one creates both, and deleting kBase is meant
// to remove both.
constexpr const WCHAR* kBase = u"Software\\QevConsumer";
constexpr const WCHAR* kChild = u"Software\\QevConsumer\\Child";
constexpr const char* kWriterArgument = "--write-from-child";

// Failed checks so far; main turns any count above zero into exit code 1.
int failures = 0;

// Reports and carries on, so one early failure, such as a key that could not be created, can bring
// further messages from later steps.
void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "consumer: %s failed\n", what);
        ++failures;
    }
}

// A REG_SZ counts its terminating zero in the size: "Hello, デバイス" has 11 characters, so 12 units
// of 2 bytes give 24. The size is compared first, which keeps memcmp within both buffers.
bool SameText(const BYTE* data, DWORD size, const WCHAR* text)
{
    DWORD expected = static_cast<DWORD>((wcslen(text) + 1) * sizeof(WCHAR));
    return size == expected && std::memcmp(data, text, size) == 0;
}

// Needs a registry without the key: a leftover from an earlier run would give another disposition
// and fail the first check. The values' order here is the one EnumerateAndQuery expects.
void CreateAndSet()
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, kChild, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition);
    Check(result == ERROR_SUCCESS && disposition == REG_CREATED_NEW_KEY, "creating the key");
    const WCHAR* text = u"Hello, デバイス";
    DWORD number = 0x12345678;
    const BYTE bytes[] = {0xDE, 0xAD, 0xBE, 0xEF};
    Check(RegSetValueExW(key, u"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                         static_cast<DWORD>((wcslen(text) + 1) * sizeof(WCHAR))) == ERROR_SUCCESS,
          "setting a string");
    Check(RegSetValueExW(key, u"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number) ==
              ERROR_SUCCESS,
          "setting a DWORD");
    Check(RegSetValueExW(key, u"Bytes", 0, REG_BINARY, bytes, sizeof bytes) == ERROR_SUCCESS, "setting bytes");
    // Written for good now, so the other process finds the key.
    Check(RegFlushKey(key) == ERROR_SUCCESS, "flushing the key");
    RegCloseKey(key);
}

void EnumerateAndQuery()
{
    HKEY base = nullptr;
    Check(RegOpenKeyExW(HKEY_CURRENT_USER, kBase, 0, KEY_ALL_ACCESS, &base) == ERROR_SUCCESS, "opening the base key");
    WCHAR name[256];
    DWORD length = 256;
    Check(RegEnumKeyExW(base, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
              wcscmp(name, u"Child") == 0,
          "enumerating the subkey");
    // The length goes in as the buffer's capacity and comes back as the name's length, 5 for
    // "Child", so it is set again before each call.
    length = 256;
    // Index 1 lies just past the only subkey, which is how an enumeration ends.
    Check(RegEnumKeyExW(base, 1, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_NO_MORE_ITEMS,
          "ending the enumeration");
    RegCloseKey(base);

    HKEY key = nullptr;
    Check(RegOpenKeyExW(HKEY_CURRENT_USER, kChild, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS, "opening the key");
    const WCHAR* order[] = {u"Text", u"Number", u"Bytes"};
    for (DWORD i = 0; i < 3; ++i) {
        length = 256;
        Check(RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                  _wcsicmp(name, order[i]) == 0,
              "enumerating values in creation order");
    }
    DWORD type = 0, size = 0;
    // Without a data buffer the call only reports the type and size. The capitals show that value
    // names are matched without regard to case.
    Check(RegQueryValueExW(key, u"TEXT", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ,
          "querying a size by a name in another case");
    BYTE data[64];
    // The query before left the string's size here, so the buffer's capacity has to be put back.
    size = sizeof data;
    Check(RegQueryValueExW(key, u"Text", nullptr, &type, data, &size) == ERROR_SUCCESS &&
              SameText(data, size, u"Hello, デバイス"),
          "reading the string back");
    // Three holds only until the second process adds "FromChild", so this function must run before
    // SeeAnotherProcess.
    DWORD values = 0;
    Check(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                           nullptr, nullptr) == ERROR_SUCCESS &&
              values == 3,
          "counting the values");
    RegCloseKey(key);
}

// Runs in the second process, which has no part in the failure count, so it reports by exit code:
// 2 when the key does not open, 3 when the value cannot be set.
int WriteFromChild()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kChild, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return 2;
    DWORD number = 42;
    LONG result = RegSetValueExW(key, u"FromChild", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    // Flushed before the process ends, so the waiting parent can find the value.
    RegFlushKey(key);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? 0 : 3;
}

// The child opens the key without creating it, so CreateAndSet must have run. RunSelf returns only
// after the child has ended, and the key is then opened afresh to read the value.
void SeeAnotherProcess()
{
    Check(RunSelf(kWriterArgument) == 0, "writing from another process");
    HKEY key = nullptr;
    Check(RegOpenKeyExW(HKEY_CURRENT_USER, kChild, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS, "reopening the key");
    DWORD number = 0, size = sizeof number;
    Check(RegQueryValueExW(key, u"FromChild", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size) ==
                  ERROR_SUCCESS &&
              number == 42,
          "seeing the other process's value");
    RegCloseKey(key);
}

// Goes last, since it removes what the other steps work on. It takes one value away first, then
// the whole tree.
void Delete()
{
    HKEY key = nullptr;
    Check(RegOpenKeyExW(HKEY_CURRENT_USER, kChild, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS, "opening to delete");
    Check(RegDeleteValueW(key, u"Bytes") == ERROR_SUCCESS, "deleting a value");
    Check(RegQueryValueExW(key, u"Bytes", nullptr, nullptr, nullptr, nullptr) == ERROR_FILE_NOT_FOUND,
          "missing the deleted value");
    RegCloseKey(key);
    // kChild still exists at this point, so the check expects one call to delete a key together
    // with its subkeys.
    Check(RegDeleteKeyW(HKEY_CURRENT_USER, kBase) == ERROR_SUCCESS, "deleting the subtree");
    // Success here means the open fails, which leaves no handle to close.
    Check(RegOpenKeyExW(HKEY_CURRENT_USER, kChild, 0, KEY_ALL_ACCESS, &key) == ERROR_FILE_NOT_FOUND,
          "missing the deleted key");
}

}  // namespace

int main(int argc, char** argv)
{
    // RunSelf starts this same program with the argument, so the test for it comes first;
    // otherwise the child would run the whole sequence and start a child of its own.
    if (argc == 2 && std::strcmp(argv[1], kWriterArgument) == 0)
        return WriteFromChild();
    CreateAndSet();
    EnumerateAndQuery();
    SeeAnotherProcess();
    Delete();
    if (failures == 0)
        std::fputs("consumer: ok\n", stdout);
    return failures == 0 ? 0 : 1;
}
