#include "ShellCommand.h"

#include <qev/device.h>

namespace qev::shell {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The program: quoted up to the next quote (a missing one ends it at the
// end of the line), otherwise up to the first blank.
std::string ReadProgram(std::string_view line, size_t& pos)
{
    // Reads line[pos] unchecked, so the caller must ensure pos is inside the line.
    size_t start = pos;
    if (line[pos] == '"') {
        size_t end = line.find('"', ++start);
        pos = end == std::string_view::npos ? line.size() : end + 1;
        return std::string(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    }
    while (pos < line.size() && !IsBlank(line[pos]))
        ++pos;
    return std::string(line.substr(start, pos - start));
}

void SkipBlanks(std::string_view line, size_t& pos)
{
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> words;
    size_t pos = 0;
    SkipBlanks(line, pos);
    if (pos == line.size())
        return words;
    words.push_back(ReadProgram(line, pos));
    if (words[0].empty())
        return {};
    // The arguments split as the device splits a program's command line.
    for (const std::u16string& word : qev::device::SplitArguments(qev::device::FromHostText(line.substr(pos))))
        words.push_back(qev::device::ToHostText(word));
    return words;
}

std::string JoinArguments(const std::vector<std::string>& words)
{
    std::string line;
    for (size_t i = 1; i < words.size(); ++i) {
        if (i > 1)
            line += ' ';
        line += '"';
        size_t backslashes = 0;
        for (char c : words[i]) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(2 * backslashes, '\\');
        line += '"';
    }
    return line;
}

void SubstituteFile(std::vector<std::string>& words, const std::string& file)
{
    for (size_t i = 1; i < words.size(); ++i) {
        std::string& word = words[i];
        // The search resumes past the inserted text, so a file name containing "%1" is not
        // expanded again and the loop ends.
        for (size_t at = word.find("%1"); at != std::string::npos; at = word.find("%1", at + file.size()))
            word.replace(at, 2, file);
    }
}

}  // namespace qev::shell
