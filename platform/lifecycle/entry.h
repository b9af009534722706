// The platform's entry point as its neighbours and tests see it: how the
// host's arguments become the Windows CE command line.
#pragma once

#include <string>

namespace qev::entry {

// The command line a Windows CE program receives for the host's arguments,
// without the program's own name (argv[0]): the arguments joined by single
// spaces, an argument that holds a space or a tab or is empty in double
// quotes, and text that is not valid UTF-8 read with replacement characters.
std::u16string CommandLineFromArguments(int argc, const char* const* argv);

}  // namespace qev::entry
