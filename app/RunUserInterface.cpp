#include "app/RunUserInterface.h"

#include <cstdio>

// FIXME: the main window and its message loop are not built yet; until they
// are, starting without a file to import says so and ends successfully.
int RunUserInterface(int /*showCommand*/)
{
    std::fputs("qev: the main window is not built yet; name a .reg file to import it\n", stderr);
    return 0;
}
