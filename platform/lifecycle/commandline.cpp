#include "lifecycle/entry.h"

#include <string_view>

#include "crt/crt.h"

namespace qev::entry {

namespace {

// The program's splitter ends an unquoted argument at a space and skips
// tabs in front of one, so both need quotes, as does an empty argument.
bool NeedsQuotes(std::string_view argument)
{
    return argument.empty() || argument.find_first_of(" \t") != std::string_view::npos;
}

}  // namespace

std::u16string CommandLineFromArguments(int argc, const char* const* argv)
{
    std::u16string line;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i] ? argv[i] : "";
        if (i > 1)
            line += u' ';
        bool quoted = NeedsQuotes(argument);
        if (quoted)
            line += u'"';
        line += crt::FromUtf8(argument);
        if (quoted)
            line += u'"';
    }
    return line;
}

}  // namespace qev::entry
