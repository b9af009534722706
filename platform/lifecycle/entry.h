// The platform's entry point as its neighbours and tests see it: how the
// host's arguments become the Windows CE command line.
#pragma once

#include <string>

namespace qev::entry {

// The command line a Windows CE program receives for the host's arguments,
// without the program's own name (argv[0]): the arguments joined by single
// spaces, an argument that holds a space or a tab or is empty in double
// quotes, and bytes that are not valid UTF-8 as lone surrogates (so that
// the program's file calls find the very file).
std::u16string CommandLineFromArguments(int argc, const char* const* argv);

// The first argument (after argv[0]) that the program's splitter could not
// give back as it is, followed by ": " and why; empty when there is none.
// Such an argument would reach the program as another name, so the host
// refuses to start it.
std::string UnspellableArgument(int argc, const char* const* argv);

}  // namespace qev::entry
