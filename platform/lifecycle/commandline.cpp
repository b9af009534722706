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

// Inside quotes the splitter takes a backslash and the character after it
// together, so a backslash left over at the end takes the closing quote.
bool EndsInsideQuotes(std::string_view argument)
{
    size_t i = 0;
    while (i < argument.size())
        i += argument[i] == '\\' ? 2 : 1;
    return i > argument.size();
}

// Why the splitter cannot give the argument back as it is; nullptr when
// it can.
const char* Unspellable(std::string_view argument)
{
    if (!argument.empty() && argument[0] == '"')
        return "a name that begins with a double quote";
    if (!NeedsQuotes(argument))
        return nullptr;
    if (argument.find('"') != std::string_view::npos)
        return "a double quote in a name with a space or a tab";
    if (EndsInsideQuotes(argument))
        return "a backslash at the end of a name with a space or a tab";
    return nullptr;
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
        line += crt::FromFileName(argument);
        if (quoted)
            line += u'"';
    }
    return line;
}

std::string UnspellableArgument(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i] ? argv[i] : "";
        if (const char* why = Unspellable(argument))
            return std::string(argument) + ": " + why;
    }
    return std::string();
}

}  // namespace qev::entry
