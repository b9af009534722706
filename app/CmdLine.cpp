/*
 * Copies the command line, cuts it into zero-terminated arguments inside that copy, and lets
 * GetOpt walk them one option character at a time. The parser's position lives in globals, so
 * ResetGetOpt must run before another argument list is parsed. Once GetOpt returns -1, OptIndex is
 * the index of the first argument left over.
 */
#include "app/CmdLine.h"

namespace {

bool IsBlank(WCHAR c)
{
    return c == u' ' || c == u'\t';
}

}  // namespace

int OptIndex = 0;
int OptPosition = 1;
WCHAR OptChar = 0;

FCmdLine::FCmdLine(const WCHAR* commandLine)
    : buffer(nullptr), count(0), arguments{}
{
    const WCHAR* text = commandLine ? commandLine : u"";
    size_t length = wcslen(text);
    buffer = new WCHAR[length + 1];
    wcscpy(buffer, text);
    Split();
}

FCmdLine::~FCmdLine()
{
    delete[] buffer;
}

void FCmdLine::Split()
{
    WCHAR* p = buffer;
    if (*p == 0)
        return;
    for (;;) {
        while (IsBlank(*p))
            ++p;
        if (*p == 0)
            return;
        if (*p == u'"') {
            WCHAR* start = ++p;
            while (*p != 0 && *p != u'"') {
                // The test itself steps onto the character behind the backslash and the next line
                // steps past it, so an escaped quote does not close the argument.
                if (*p == u'\\' && *++p == 0)
                    break;
                ++p;
            }
            if (*p == 0)
                return;  // an argument whose quote never closes is dropped
            *p = 0;
            arguments[count++] = start;
        } else {
            arguments[count] = p;
            while (*p != 0 && *p != u' ')
                ++p;
            ++count;
            if (*p == 0)
                return;
            *p = 0;
        }
        // Checked before another argument can be stored, so the array is not written past its end;
        // the rest of the line is ignored.
        if (count == MaxArguments)
            return;
        if (*++p == 0)
            return;
    }
}

void ResetGetOpt()
{
    OptIndex = 0;
    OptPosition = 1;
    OptChar = 0;
}

int GetOpt(int argc, WCHAR* const argv[], const WCHAR* options)
{
    if (OptPosition == 1) {
        if (OptIndex >= argc || argv[OptIndex][0] != u'-' || argv[OptIndex][1] == 0)
            return -1;
        if (wcscmp(argv[OptIndex], u"--") == 0) {
            ++OptIndex;
            return -1;
        }
    }
    const WCHAR* argument = argv[OptIndex];
    OptChar = argument[OptPosition++];
    // Options may share one argument: "-sS" gives s, then S, and only the second call moves
    // OptIndex on.
    if (argument[OptPosition] == 0) {
        ++OptIndex;
        OptPosition = 1;
    }
    if (OptChar == u':' || !wcschr(options, OptChar))
        return u'?';
    return OptChar;
}
