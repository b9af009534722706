// The device paths and filters the file dialogs work on: joining and
// splitting paths, resolving what the user typed, and the offsets of the
// name and extension the record reports.
#include <algorithm>

#include "commdlg/commdlg.h"

namespace qev::commdlg {

namespace {

// Takes device paths and filter lists apart as text and builds them again. Steps and FromSteps are
// the pair behind FolderOf, ResolvePath and FolderChain: one splits a path into names, the other
// writes them back with a single backslash before each, or "\" alone for no names. Pieces serves
// both the path splitting and the pattern lists. IsFolder and IsFile are the two that ask the file
// system.
constexpr WCHAR kSeparator = u'\\';

// The non-empty pieces of a text between its separators, blanks trimmed.
std::vector<std::u16string> Pieces(std::u16string_view text, WCHAR separator, bool trim)
{
    std::vector<std::u16string> pieces;
    size_t start = 0;
    // At start == size the piece is empty and dropped, and the next start ends the loop. "*.txt;
    // *.doc;" split at ";" with trimming gives "*.txt" and "*.doc".
    while (start <= text.size()) {
        // A separator that is not found gives npos, which min turns into the end of the text.
        size_t end = std::min(text.find(separator, start), text.size());
        std::u16string_view piece = text.substr(start, end - start);
        if (trim)
            piece = Trimmed(piece);
        if (!piece.empty())
            pieces.emplace_back(piece);
        start = end + 1;
    }
    return pieces;
}

// The names of a path between its separators, empty ones dropped.
std::vector<std::u16string> Steps(std::u16string_view path)
{
    return Pieces(path, kSeparator, false);
}

std::u16string FromSteps(const std::vector<std::u16string>& steps, size_t count)
{
    // A count below the number of steps yields a parent folder; a count of 0 yields the root.
    std::u16string path;
    for (size_t i = 0; i < count; ++i)
        path += kSeparator + steps[i];
    return path.empty() ? std::u16string(1, kSeparator) : path;
}

}  // namespace

std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

std::vector<std::u16string> SplitPatterns(std::u16string_view patterns)
{
    return Pieces(patterns, u';', true);
}

std::vector<Filter> ReadFilters(LPCWSTR list)
{
    std::vector<Filter> filters;
    if (!list)
        return filters;
    // The list is pairs of null-terminated texts, description then patterns, and an empty
    // description ends it.
    while (*list) {
        Filter filter;
        filter.description = list;
        list += filter.description.size() + 1;
        std::u16string_view patterns(list);
        list += patterns.size() + 1;
        filter.patterns = SplitPatterns(patterns);
        // Pattern text of nothing but blanks and semicolons matches all files instead of none.
        if (filter.patterns.empty())
            filter.patterns.push_back(u"*");
        filters.push_back(std::move(filter));
        // The empty pattern may have been the list's final null, so reading on could run past the
        // caller's buffer.
        if (patterns.empty())
            break;  // a description without its pattern ends the list
    }
    return filters;
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name)
{
    std::u16string path(folder);
    // The root already ends in a separator, so "\" and "a" give "\a" without a doubled one.
    if (path.empty() || path.back() != kSeparator)
        path += kSeparator;
    path += name;
    return path;
}

std::u16string FolderOf(std::u16string_view path)
{
    std::vector<std::u16string> steps = Steps(path);
    // "\a\b.txt" gives "\a"; "\a" and "\" both give "\".
    return FromSteps(steps, steps.empty() ? 0 : steps.size() - 1);
}

std::u16string_view NameOf(std::u16string_view path)
{
    size_t last = path.find_last_of(kSeparator);
    // The result is a view into the argument, which must outlive it. A path ending in a separator
    // has an empty name.
    return last == std::u16string_view::npos ? path : path.substr(last + 1);
}

std::u16string ResolvePath(std::u16string_view folder, std::u16string_view typed)
{
    typed = Trimmed(typed);
    // A typed path that begins with a separator starts from the root and ignores the folder.
    std::vector<std::u16string> steps = typed.empty() || typed.front() != kSeparator ? Steps(folder)
                                                                                      : std::vector<std::u16string>();
    for (std::u16string& step : Steps(typed)) {
        if (step == u"..") {
            // Going up from the root stays at the root. From "\a\b", "..\c.txt" becomes
            // "\a\c.txt".
            if (!steps.empty())
                steps.pop_back();
        } else if (step != u".") {
            steps.push_back(std::move(step));
        }
    }
    return FromSteps(steps, steps.size());
}

std::vector<std::u16string> FolderChain(std::u16string_view folder)
{
    std::vector<std::u16string> steps = Steps(folder);
    std::vector<std::u16string> chain;
    // The bound is inclusive so that both the root and the folder itself are listed: "\a\b" gives
    // "\", "\a" and "\a\b".
    for (size_t i = 0; i <= steps.size(); ++i)
        chain.push_back(FromSteps(steps, i));
    return chain;
}

bool IsPattern(std::u16string_view typed)
{
    return typed.find_first_of(u"*?") != std::u16string_view::npos;
}

bool HasBadCharacter(std::u16string_view typed)
{
    return std::any_of(typed.begin(), typed.end(), [](WCHAR c) {
        // The backslash is allowed, since the text may be a path. Wildcards count as bad here, so
        // a caller that accepts patterns has to ask IsPattern too.
        return c < 0x20 || std::u16string_view(u"<>:\"/|*?").find(c) != std::u16string_view::npos;
    });
}

bool HasExtension(std::u16string_view name)
{
    // A dot anywhere counts, even as the last character.
    return name.find(u'.') != std::u16string_view::npos;
}

WORD FileOffset(std::u16string_view path)
{
    // "\a\b.txt" has 8 characters and its name 5, so the offset is 3.
    return WORD(path.size() - NameOf(path).size());
}

WORD ExtensionOffset(std::u16string_view path)
{
    std::u16string_view name = NameOf(path);
    size_t dot = name.find_last_of(u'.');
    // Without a dot the offset points at the terminating null, so the extension reads as empty.
    // Dots in folder names do not count.
    if (dot == std::u16string_view::npos)
        return WORD(path.size());
    // A name ending in its dot reports 0, which WriteChoice tests for separately.
    if (dot + 1 == name.size())
        return 0;
    // "\a\b.txt" gives 8 - 5 + 1 + 1 = 5, the first character after the dot.
    return WORD(path.size() - name.size() + dot + 1);
}

bool IsFolder(std::u16string_view path)
{
    // The copy supplies the terminating null that a view may lack.
    DWORD attributes = GetFileAttributesW(std::u16string(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(std::u16string_view path)
{
    DWORD attributes = GetFileAttributesW(std::u16string(path).c_str());
    // The failure value has all bits set, the directory bit included, so it is ruled out
    // explicitly.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace qev::commdlg
