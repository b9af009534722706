// Importing the .reg file named on the command line, without a main window.
#pragma once

#include <windows.h>

// The results of ProcessCommandLine.
constexpr int NoFileNamed = -1;   // start the user interface
constexpr int FileImported = 0;   // end with exit code 0
constexpr int FileRefused = 1;    // missing file or the user declined: exit code 1
constexpr int FileImportProblem = 2;  // the import met a problem it told (the disk was full): exit code 2

// Splits the command line, reads the options ("-s"/"-S": import without
// asking) and imports the first remaining argument after asking the user.
int ProcessCommandLine(const WCHAR* commandLine);
