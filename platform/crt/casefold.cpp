/*
 * Looks a UTF-16 unit up in a sorted run table by binary search, with ASCII folded by arithmetic
 * before any search.
 */
#include "crt/casefold.h"

#include <algorithm>
#include <iterator>

#include "crt/caseruns.h"

namespace qev::crt {

char16_t MapCase(const CaseRun* runs, std::size_t count, char16_t c)
{
    const CaseRun* end = runs + count;
    const CaseRun* after =
        std::upper_bound(runs, end, c, [](char16_t unit, const CaseRun& run) { return unit < run.first; });
    if (after == runs)
        return c;
    const CaseRun& run = *std::prev(after);
    unsigned offset = c - run.first;
    // With first 0x100, stride 2 and count 3, 0x102 maps, while 0x101 (between steps) and 0x106
    // (past the end) return unchanged.
    if (offset % run.stride != 0 || offset / run.stride >= run.count)
        return c;
    return static_cast<char16_t>(c + run.delta);
}

char16_t FoldCase(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    return MapCase(kFoldRuns, kFoldRunsCount, c);
}

}  // namespace qev::crt
