// A file written in full beside the file it is to replace, which takes the
// target's place only once all of it was written and closed: a failed
// write (a full disk) never leaves a partial file, and never destroys the
// file that was there.
#pragma once

#include <cstdio>
#include <string>

#include <windows.h>

#include "app/FObject.h"

class FReplacingFile : public FObject {
public:
    explicit FReplacingFile(const WCHAR* target);
    // Removes the temporary file unless Commit put it in the target's place.
    ~FReplacingFile() override;
    FReplacingFile(const FReplacingFile&) = delete;
    FReplacingFile& operator=(const FReplacingFile&) = delete;

    // Creates the temporary file, a new name in the target's folder, and
    // opens it for binary writing; nullptr when it cannot be made.
    FILE* Open();
    // Closes the stream and, when every write and the close succeeded,
    // replaces the target with it. On false the temporary file is gone and
    // a target that existed is as it was.
    bool Commit();

private:
    void Discard();

    std::u16string target_;  // the file to write, as the caller named it
    std::u16string temp_;    // the temporary file beside it, once made
    FILE* file_ = nullptr;   // the open temporary file
};
