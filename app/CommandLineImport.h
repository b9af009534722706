// Importing the .reg file named on the command line, without a main window.
#pragma once

#include <windows.h>

// The results of ProcessCommandLine; all but the first are exit codes.
constexpr int NoFileNamed = -1;   // start the user interface
constexpr int FileImported = 0;   // the whole file was imported without a problem
constexpr int FileRefused = 1;    // the file was not read (missing, unreadable) or the user declined
constexpr int FileHadProblems = 2; // the file was read and a problem was reported

// True when the command line names a file after its options.
bool NamesFile(const WCHAR* commandLine);

// Splits the command line, reads the options ("-s"/"-S": import without
// asking) and imports the first remaining argument after asking the user.
int ProcessCommandLine(const WCHAR* commandLine);
