#include "Check.h"

#include <cstdio>
#include <cstdlib>

namespace qev::bench {

void Check(LONG result, const char* what)
{
    if (result != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot %s: %ld\n", what, long(result));
        std::exit(1);
    }
}

}  // namespace qev::bench
