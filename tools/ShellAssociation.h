// How the device shell finds the program that opens a file: the file's
// extension names a class under HKEY_CLASSES_ROOT, and the class's
// Shell\Open\Command holds the command line.
#pragma once

#include <string>

namespace qev::shell {

struct OpenCommand {
    enum Result {
        Found,          // command holds the class's open command
        NoAssociation,  // HKEY_CLASSES_ROOT\<extension> names no class
        NoCommand,      // the class has no open command, or an empty one
    };
    Result result = NoAssociation;
    std::u16string fileClass;  // the class the extension names, when it names one
    std::u16string command;    // the command line, as the registry holds it
};

// The open command for files with the extension (".reg": the dot
// included), read from the device registry. Only text values count
// (REG_SZ; REG_EXPAND_SZ taken as it is, nothing expanded).
OpenCommand FindOpenCommand(const std::u16string& extension);

}  // namespace qev::shell
