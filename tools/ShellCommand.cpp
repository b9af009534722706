/*
 * Turns a command line into a word list, then fills a file name into that list. One cursor, pos,
 * is passed by reference through the helpers, each leaving it where the next must start. Splitting
 * has to come before substitution: blanks or quotes in the file name are then never parsed.
 */
#include "ShellCommand.h"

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

// One argument after the program, pos on its first character.
std::string ReadArgument(std::string_view line, size_t& pos)
{
    std::string word;
    bool quoted = false;
    while (pos < line.size()) {
        char c = line[pos];
        if (c == '\\') {
            size_t run = line.find_first_not_of('\\', pos);
            size_t count = (run == std::string_view::npos ? line.size() : run) - pos;
            pos += count;
            if (pos < line.size() && line[pos] == '"') {
                word.append(count / 2, '\\');
                // An even run leaves the quote for the next pass to treat as a delimiter; three
                // backslashes and a quote give one backslash and a literal quote.
                if (count % 2 == 1) {
                    word += '"';
                    ++pos;
                }
            } else {
                word.append(count, '\\');
            }
        } else if (c == '"') {
            if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
                word += '"';
                pos += 2;
            } else {
                quoted = !quoted;
                ++pos;
            }
        } else if (IsBlank(c) && !quoted) {
            break;
        } else {
            word += c;
            ++pos;
        }
    }
    // May be empty: a bare "" still counts as an argument.
    return word;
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
    // A line starting with "" names no program, so whatever follows is dropped too.
    if (words[0].empty())
        return {};
    // Skipping before each test keeps trailing blanks from adding an empty word.
    for (SkipBlanks(line, pos); pos < line.size(); SkipBlanks(line, pos))
        words.push_back(ReadArgument(line, pos));
    return words;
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
