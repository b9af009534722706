/*
 * Folds, hashes, compares and splits names one UTF-16 unit at a time. HashFolded and SameName use
 * the same folding, so names that compare equal hash alike, as the hash index of NameList
 * requires.
 */
#include "registry/names.h"

#include "crt/casefold.h"

namespace qev::registry {

std::u16string FoldName(std::u16string_view name)
{
    std::u16string folded(name);
    for (char16_t& c : folded)
        c = crt::FoldCase(c);
    return folded;
}

size_t HashFolded(std::u16string_view name)
{
    // FNV-1a over the folded units.
    size_t hash = 14695981039346656037ull;
    for (char16_t c : name) {
        hash ^= crt::FoldCase(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool SameName(std::u16string_view a, std::u16string_view b)
{
    // Folding maps one unit to one unit, so names of different lengths can't match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && crt::FoldCase(a[i]) != crt::FoldCase(b[i]))
            return false;
    }
    return true;
}

bool SplitKeyPath(std::u16string_view path, std::vector<std::u16string_view>& names)
{
    names.clear();
    // A path of just one backslash is not stripped; it then splits into an empty name and is
    // refused. "a\b\" gives a and b.
    if (path.size() > 1 && path.back() == u'\\')
        path.remove_suffix(1);
    if (path.empty())
        return true;
    size_t start = 0;
    while (true) {
        size_t end = path.find(u'\\', start);
        std::u16string_view name = path.substr(start, end == std::u16string_view::npos ? path.npos : end - start);
        if (name.empty() || name.size() > kMaxKeyNameLength || names.size() >= kMaxKeyDepth)
            return false;
        names.push_back(name);
        if (end == std::u16string_view::npos)
            return true;
        start = end + 1;
    }
}

size_t BoundedLength(const char16_t* text, size_t limit)
{
    size_t n = 0;
    // With a limit of 255, a text of 300 characters returns 256, which tells the caller it is too
    // long.
    while (n <= limit && text[n])
        ++n;
    return n;
}

}  // namespace qev::registry
