// A shell open command as the device keeps it, "\"C:\\Program\" \"%1\"",
// made into the arguments of the program it starts, without any shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qev::shell {

// The words of a command line split as a Windows program splits its own:
// the first is the program, up to the next double quote when it begins
// with one and otherwise up to the first space or tab (backslashes are
// path separators there); each later one ends at a space or tab outside
// double quotes, the quotes themselves removed, "" inside quotes standing
// for one quote, and backslashes literal except before a quote, where 2n
// of them give n and 2n+1 give n and a literal quote. Spaces and tabs
// before the program are skipped. Empty when there is no program.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The arguments after the program (words[1] on) as one command line that
// splits back into exactly them: each in double quotes, a quote inside as
// \" and the backslashes before a quote, or before the closing one, doubled.
std::string JoinArguments(const std::vector<std::string>& words);

// The arguments after the program with every "%1" replaced by the file;
// the file is inserted whole, so it stays one argument whatever it holds.
void SubstituteFile(std::vector<std::string>& words, const std::string& file);

}  // namespace qev::shell
