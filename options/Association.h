// The association of .reg files with the program: four default values
// under HKEY_CLASSES_ROOT that give the files the program's icon and open
// them with the program.
#pragma once

#include <windows.h>

// Characters an association text may hold, the terminating zero included:
// a whole program path, quoted, and the " \"%1\"" after it.
constexpr size_t AssocTextSize = MAX_PATH + 16;

// The full path of the program's own executable (the module AppInstance)
// into path (capacity in characters). 0, or the platform's error when
// there is none or it does not fit whole (ERROR_INSUFFICIENT_BUFFER, the
// path then empty): a cut path would name another file.
LONG GetProgramPath(WCHAR* path, DWORD capacity);

// Writes ".reg", "regfile", "regfile\DefaultIcon" and
// "regfile\Shell\Open\Command" in that order, each key created when
// missing and its unnamed value set to REG_SZ text; other values in these
// keys stay. An entry that fails does not stop the next one. 0, or the
// error of the first entry that failed; an empty path, or one of MAX_PATH
// characters or more, writes nothing and answers ERROR_INVALID_PARAMETER.
LONG AssociateRegFiles(const WCHAR* programPath);
