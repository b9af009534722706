// The command line split into arguments, and the option parser over them.
#pragma once

#include <windows.h>

#include "app/FObject.h"

// A private copy of a command line, cut into arguments in place: double
// quotes group words, a backslash keeps the character after it from ending a
// quoted argument (and stays in it), and at most MaxArguments are kept.
class FCmdLine : public FObject {
public:
    static constexpr int MaxArguments = 64;

    explicit FCmdLine(const WCHAR* commandLine);
    ~FCmdLine() override;
    FCmdLine(const FCmdLine&) = delete;
    FCmdLine& operator=(const FCmdLine&) = delete;

    int Count() const { return count; }
    WCHAR** Arguments() { return arguments; }

private:
    void Split();

    WCHAR* buffer;                     // the copy the arguments point into
    int count;                         // arguments found, 0 to MaxArguments
    WCHAR* arguments[MaxArguments];    // start of each argument in buffer
};

// The option parser's state between calls: the argument under examination
// (the command line carries no program name, so it starts at 0), the
// position inside it (just behind the "-") and the last option character.
extern int OptIndex;
extern int OptPosition;
extern WCHAR OptChar;

// Puts the option parser back to the first argument.
void ResetGetOpt();

// The next option character among argv[OptIndex...]: the character when
// options names it, '?' for any other, -1 when the options end (at the
// first argument that is not an option, "-" alone, or after "--").
int GetOpt(int argc, WCHAR* const argv[], const WCHAR* options);
