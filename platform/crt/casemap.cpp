// towlower and towupper: Unicode's simple lower- and upper-case mappings.
#include <wcecrt.h>

#include "crt/caseruns.h"

WCHAR towlower(WCHAR c)
{
    using namespace qev::crt;
    // ASCII is settled here without a table search; units from 0x80 up go to the runs.
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c + (u'a' - u'A')) : c;
    return MapCase(kLowerRuns, kLowerRunsCount, c);
}

WCHAR towupper(WCHAR c)
{
    using namespace qev::crt;
    // 'a' (0x61) less 0x20 gives 'A' (0x41); other ASCII returns as it is.
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - (u'a' - u'A')) : c;
    return MapCase(kUpperRuns, kUpperRunsCount, c);
}
