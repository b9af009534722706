// The table of registered resources and the Win32 lookup functions over it.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <qev/resources.h>

#include "crt/casefold.h"
#include "resource/resource.h"

namespace qev::resource {

namespace {

// One registered resource, with type and name in the form Key gives them. The data is borrowed
// from the registering table and must outlive its use. A null module marks a record that was
// cleared.
struct Record {
    HINSTANCE module;
    std::u16string type;
    std::u16string name;
    const BYTE* data;
    DWORD size;
};

// Records never move or go away while the process runs (registration
// replaces in place), so an HRSRC can be an index.
std::vector<Record> records;
// Gives the zero-based position in records. Handles and IndexOf use that position plus one, so
// that zero can mean nothing found.
std::map<std::tuple<HINSTANCE, std::u16string, std::u16string>, std::size_t> byKey;
HINSTANCE mainModule = nullptr;

// A handle is a tag in the high bits and the one-based index in the low 24. The third record is
// 0x52000003 as an HRSRC and 0x4C000003 once loaded.
constexpr std::uintptr_t kResourceTag = 0x52000000;  // HRSRC values
constexpr std::uintptr_t kLoadedTag = 0x4C000000;    // HGLOBAL values from LoadResource
constexpr std::uintptr_t kIndexMask = 0x00FFFFFF;

HINSTANCE ModuleOf(HINSTANCE module)
{
    return module ? module : mainModule;
}

// The record behind an HRSRC or HGLOBAL value with the given tag.
const Record* Decode(const void* handle, std::uintptr_t tag)
{
    std::uintptr_t value = reinterpret_cast<std::uintptr_t>(handle);
    // Turns away null, an index past the table and a handle of the other kind, whose tag differs.
    // A cleared record still decodes, so callers check its module as well.
    if ((value & ~kIndexMask) != tag || (value & kIndexMask) == 0 || (value & kIndexMask) > records.size())
        return nullptr;
    return &records[(value & kIndexMask) - 1];
}

std::size_t IndexOf(HINSTANCE module, LPCWSTR type, LPCWSTR name)
{
    HINSTANCE owner = ModuleOf(module);
    if (!owner || !type || !name) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    // A hit costs one map lookup. The scan below runs only after a miss, to find out which error
    // fits.
    auto found = byKey.find(std::make_tuple(owner, Key(type), Key(name)));
    if (found != byKey.end())
        return found->second + 1;
    std::u16string typeKey = Key(type);
    bool moduleKnown = false, typeKnown = false;
    for (const Record& r : records) {
        // Cleared records have a null module and owner is not null here, so they never count as
        // known.
        moduleKnown = moduleKnown || r.module == owner;
        typeKnown = typeKnown || (r.module == owner && r.type == typeKey);
    }
    SetLastError(!moduleKnown  ? ERROR_RESOURCE_DATA_NOT_FOUND
                 : typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND
                             : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return 0;
}

}  // namespace

std::u16string Key(LPCWSTR nameOrType)
{
    if (IS_INTRESOURCE(nameOrType)) {
        std::string digits = std::to_string(reinterpret_cast<std::uintptr_t>(nameOrType));
        return u"#" + std::u16string(digits.begin(), digits.end());
    }
    std::u16string text(nameOrType);
    // A lone "#" has no digits and stays text. "#007" becomes 7 and so the key "#7", the same as
    // the number 7, while "#12a" and "#70000" stay text.
    if (text.size() > 1 && text[0] == u'#') {
        // "#123" names the number 123.
        std::uint32_t number = 0;
        bool digits = true;
        for (std::size_t i = 1; i < text.size() && digits; ++i) {
            digits = text[i] >= u'0' && text[i] <= u'9';
            number = number * 10 + (text[i] - u'0');
        }
        if (digits && number <= 0xFFFF)
            return Key(MAKEINTRESOURCEW(number));
    }
    for (char16_t& c : text)
        c = crt::FoldCase(c);
    // The "$" keeps text apart from numbers: the name "#12a" becomes "$#12a", which no numeric key
    // can equal.
    return u"$" + text;
}

// On failure data and size are left untouched. The bytes handed out are the registered ones, not a
// copy.
bool Find(HINSTANCE module, LPCWSTR type, LPCWSTR name, const BYTE** data, DWORD* size)
{
    std::size_t index = IndexOf(module, type, name);
    if (!index)
        return false;
    *data = records[index - 1].data;
    *size = records[index - 1].size;
    return true;
}

HINSTANCE MainModule()
{
    return mainModule;
}

}  // namespace qev::resource

using namespace qev::resource;

void QevRegisterResources(HINSTANCE instance, const QEV_RESOURCE* table, std::size_t count)
{
    if (!instance || !table)
        return;
    // The first module to register becomes the one a null module stands for, and later
    // registrations do not change that.
    if (!mainModule)
        mainModule = instance;
    for (std::size_t i = 0; i < count; ++i) {
        const QEV_RESOURCE& entry = table[i];
        // An entry may be empty, with null data and size 0, but null data with a size is skipped,
        // as is an entry without a type or name.
        if (!entry.type || !entry.name || (!entry.data && entry.size))
            continue;
        Record record{instance, Key(entry.type), Key(entry.name), static_cast<const BYTE*>(entry.data), entry.size};
        auto key = std::make_tuple(instance, record.type, record.name);
        auto found = byKey.find(key);
        if (found != byKey.end()) {
            // The index stays the same, so handles given out earlier now lead to the new data.
            records[found->second] = std::move(record);
        } else if (records.size() < kIndexMask) {
            // The size before push_back is the index the new record will get. The limit lets the
            // one-based index still fit in the 24 bits of a handle.
            byKey.emplace(key, records.size());
            records.push_back(std::move(record));
        }
    }
}

void QevClearResources()
{
    // Old handles must stay harmless: keep the records, drop what they point at.
    for (Record& r : records) {
        r.data = nullptr;
        r.size = 0;
        r.module = nullptr;
    }
    // With the map empty, registering the same resource again appends a new record, so a handle
    // from before the clear never reaches it.
    byKey.clear();
    mainModule = nullptr;
}

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType)
{
    std::size_t index = IndexOf(hModule, lpType, lpName);
    return index ? reinterpret_cast<HRSRC>(kResourceTag | index) : nullptr;
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo)
{
    const Record* record = Decode(hResInfo, kResourceTag);
    // A null hModule accepts a resource of any module; any other must be the one that registered
    // it.
    if (!record || !record->module || (hModule && record->module != hModule)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Nothing is loaded or allocated: the same index is given the other tag.
    std::uintptr_t index = reinterpret_cast<std::uintptr_t>(hResInfo) & kIndexMask;
    return reinterpret_cast<HGLOBAL>(kLoadedTag | index);
}

LPVOID LockResource(HGLOBAL hResData)
{
    // Only a handle from LoadResource passes; an HRSRC given directly has the wrong tag and fails.
    const Record* record = Decode(hResData, kLoadedTag);
    if (!record || !record->module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Resources are read-only; the Win32 signature hands out a plain pointer.
    return const_cast<BYTE*>(record->data);
}

// Takes the HRSRC, not the loaded handle. Zero is returned for a bad handle but is also the size
// of an empty resource.
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo)
{
    const Record* record = Decode(hResInfo, kResourceTag);
    if (!record || !record->module || (hModule && record->module != hModule)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return record->size;
}

// The handle is only an encoded index, so there is nothing to release and it goes on working after
// this call.
BOOL FreeResource(HGLOBAL hResData)
{
    // Resources stay for the life of the module; FALSE is the documented success.
    (void)hResData;
    return FALSE;
}
