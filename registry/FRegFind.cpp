#include "registry/FRegFind.h"

#include <algorithm>
#include <cstring>

#include "registry/KeyPaths.h"

namespace {

// How many values of one key are read between two looks at the progress.
constexpr DWORD ValuesBetweenLooks = 4096;

// The tree sorts its items as _wcsicmp does; equal names keep the
// registry's order.
bool SortsBefore(const std::u16string& a, const std::u16string& b)
{
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
}

// The number as "%08X" would write it; the text holds 9 characters.
size_t HexText(DWORD number, WCHAR* text)
{
    static const WCHAR Digits[] = u"0123456789ABCDEF";
    for (int i = 7; i >= 0; --i, number >>= 4)
        text[i] = Digits[number & 0xF];
    text[8] = 0;
    return 8;
}

// The number as "%d" would write it; the text holds 12 characters.
size_t DecimalText(DWORD number, WCHAR* text)
{
    long long value = static_cast<int>(number);
    bool negative = value < 0;
    unsigned long long magnitude = negative ? static_cast<unsigned long long>(-value) : value;
    WCHAR reversed[12];
    size_t count = 0;
    do {
        reversed[count++] = WCHAR(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    size_t length = 0;
    if (negative)
        text[length++] = u'-';
    while (count)
        text[length++] = reversed[--count];
    text[length] = 0;
    return length;
}

}  // namespace

FRegFind::FRegFind(const FindSettings& settings)
    : m_settings(settings), m_data(FindDataSize / sizeof(WCHAR) + 1)
{
}

FRegFind::~FRegFind()
{
    while (!m_levels.empty())
        Leave();
}

FindResult FRegFind::Find(const FindPlace& after, FFindProgress* progress, FindPlace* match)
{
    while (!m_levels.empty())
        Leave();
    if (m_settings.text.empty())
        return FindResult::Finished;
    int rootIndex = -1;
    for (int i = 0; i < RootKeyCount; ++i) {
        if (RootKeys[i].handle == after.root)
            rootIndex = i;
    }
    if (rootIndex >= 0 && Descend(after)) {
        FindResult result = SearchValues(after.isValue ? &after.value : nullptr, progress, match);
        if (result != FindResult::Finished)
            return result;
    }
    return Walk(rootIndex, progress, match);
}

bool FRegFind::Matches(const WCHAR* text, size_t length) const
{
    const WCHAR* wanted = m_settings.text.c_str();
    size_t wantedLength = m_settings.text.size();
    if (!wantedLength || length < wantedLength)
        return false;
    if (m_settings.whole)
        return length == wantedLength && _wcsnicmp(text, wanted, wantedLength) == 0;
    for (size_t at = 0; at + wantedLength <= length; ++at) {
        if (_wcsnicmp(text + at, wanted, wantedLength) == 0)
            return true;
    }
    return false;
}

bool FRegFind::DataMatches(DWORD type, const BYTE* data, DWORD size) const
{
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ: {
        // Read by units: the data need not be aligned nor terminated.
        size_t units = size / sizeof(WCHAR);
        std::u16string text(units, u'\0');
        std::memcpy(text.data(), data, units * sizeof(WCHAR));
        size_t start = 0;
        for (size_t at = 0; at <= units; ++at) {
            if (at < units && text[at])
                continue;
            if (at == start)
                return false;  // the empty string ends the text, and a multi-string's list
            if (Matches(text.c_str() + start, at - start))
                return true;
            if (type != REG_MULTI_SZ)
                return false;
            start = at + 1;
        }
        return false;
    }
    case REG_DWORD: {
        if (size < sizeof(DWORD))
            return false;
        DWORD number;
        std::memcpy(&number, data, sizeof number);
        WCHAR text[12];
        if (Matches(text, HexText(number, text)))
            return true;
        return Matches(text, DecimalText(number, text));
    }
    default: return false;
    }
}

bool FRegFind::Enter(HKEY parent, const WCHAR* name, const std::u16string& path)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(parent, name ? name : u"", 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    Level level;
    level.handle = handle;
    level.path = path;
    WCHAR subKey[FindNameSize];
    for (DWORD index = 0;; ++index) {
        DWORD length = FindNameSize;
        if (RegEnumKeyExW(handle, index, subKey, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        level.subKeys.emplace_back(subKey, length);
    }
    std::stable_sort(level.subKeys.begin(), level.subKeys.end(), SortsBefore);
    m_levels.push_back(std::move(level));
    return true;
}

void FRegFind::Leave()
{
    RegCloseKey(m_levels.back().handle);
    m_levels.pop_back();
}

FindResult FRegFind::SearchValues(const std::u16string* afterValue, FFindProgress* progress, FindPlace* match)
{
    if (!m_settings.values && !m_settings.data)
        return FindResult::Finished;
    const Level& level = m_levels.back();
    bool passed = afterValue == nullptr;
    // One more than a name may hold, so that a longer one fails to be read
    // rather than being cut; the list leaves such values out too.
    WCHAR name[FindNameSize + 1];
    BYTE* data = reinterpret_cast<BYTE*>(m_data.data());
    for (DWORD index = 0;; ++index) {
        if (index && index % ValuesBetweenLooks == 0 && progress && !progress->Continue(m_root, level.path.c_str()))
            return FindResult::Stopped;
        DWORD nameLength = FindNameSize + 1;
        DWORD type = 0;
        DWORD size = FindDataSize;
        LONG result = RegEnumValueW(level.handle, index, name, &nameLength, nullptr, &type, data, &size);
        if (result == ERROR_MORE_DATA)
            continue;  // not listed: its name or its data is too long
        if (result != ERROR_SUCCESS)
            break;
        if (nameLength >= FindNameSize)
            continue;
        if (!passed) {
            passed = _wcsicmp(name, afterValue->c_str()) == 0;
            continue;
        }
        if ((m_settings.values && Matches(name, nameLength)) || (m_settings.data && DataMatches(type, data, size))) {
            *match = {m_root, level.path, true, std::u16string(name, nameLength)};
            return FindResult::Found;
        }
    }
    return FindResult::Finished;
}

FindResult FRegFind::Walk(int rootIndex, FFindProgress* progress, FindPlace* match)
{
    for (;;) {
        while (!m_levels.empty()) {
            Level& top = m_levels.back();
            if (top.next >= top.subKeys.size()) {
                Leave();
                continue;
            }
            std::u16string name = top.subKeys[top.next++];
            std::u16string path = top.path.empty() ? name : top.path + u'\\' + name;
            // The tree leaves out a key whose path its buffers cannot hold.
            if (path.size() >= FindNameSize)
                continue;
            FindResult result = Visit(top.handle, name.c_str(), path, name.c_str(), progress, match);
            if (result != FindResult::Finished)
                return result;
        }
        if (++rootIndex >= RootKeyCount)
            return FindResult::Finished;
        m_root = RootKeys[rootIndex].handle;
        FindResult result = Visit(m_root, nullptr, u"", RootKeys[rootIndex].name, progress, match);
        if (result != FindResult::Finished)
            return result;
    }
}

FindResult FRegFind::Visit(HKEY parent, const WCHAR* subKey, const std::u16string& path, const WCHAR* label,
                           FFindProgress* progress, FindPlace* match)
{
    if (progress && !progress->Continue(m_root, path.c_str()))
        return FindResult::Stopped;
    if (!Enter(parent, subKey, path))
        return FindResult::Finished;
    if (m_settings.keys && Matches(label, wcslen(label))) {
        *match = {m_root, path, false, u""};
        return FindResult::Found;
    }
    return SearchValues(nullptr, progress, match);
}

bool FRegFind::Descend(const FindPlace& place)
{
    m_root = place.root;
    if (!Enter(m_root, nullptr, u""))
        return false;
    size_t start = 0;
    while (start < place.path.size()) {
        size_t end = place.path.find(u'\\', start);
        if (end == std::u16string::npos)
            end = place.path.size();
        std::u16string name = place.path.substr(start, end - start);
        Level& top = m_levels.back();
        // The next subkey to enter is the first that sorts after this one.
        top.next = size_t(std::upper_bound(top.subKeys.begin(), top.subKeys.end(), name, SortsBefore) -
                          top.subKeys.begin());
        std::u16string path = place.path.substr(0, end);
        if (!Enter(top.handle, name.c_str(), path))
            return false;
        start = end + 1;
    }
    return true;
}
