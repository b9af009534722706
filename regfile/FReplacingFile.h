// A file written in full beside the file it is to replace, which takes the
// target's place only once all of it was written and closed: a failed
// write (a full disk) never leaves a partial file, and never destroys the
// file that was there. The replaced file keeps its access rights, and a
// target that is a symbolic link stays one: its target is replaced.
//
// The temporary file is named after the target and the writer's process
// id ("exports.reg.~1234.tmp") and is held by its open stream, so that an
// export that was cut off (its process killed) leaves a file that the next
// export into the folder recognises and removes.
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

    // Removes the folder's leftovers of writers that are gone, creates the
    // temporary file, a new name in the target's folder, and opens it for
    // binary writing; nullptr when it cannot be made, with the reason in
    // OpenError.
    FILE* Open();
    // The platform's error code of the failed Open; 0 after one that worked.
    DWORD OpenError() const { return openError_; }
    // Closes the stream and, when every write and the close succeeded,
    // replaces the target with it. On false the temporary file is gone and
    // a target that existed is as it was.
    bool Commit();

private:
    void Discard();
    void RemoveLeftovers() const;

    std::u16string target_;  // the file to write, as the caller named it
    std::u16string temp_;    // the temporary file beside it, once made
    FILE* file_ = nullptr;   // the open temporary file
    DWORD openError_ = 0;    // why Open found no temporary file
};
