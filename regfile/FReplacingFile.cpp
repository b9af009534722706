#include "regfile/FReplacingFile.h"

#include <cerrno>
#include <iterator>

namespace {

// How many names beside the target are tried for the temporary file
// (leftovers of an earlier run that was cut off take the first ones).
constexpr int kTempNames = 100;

}  // namespace

FReplacingFile::FReplacingFile(const WCHAR* target) : target_(target ? target : u"") {}

FReplacingFile::~FReplacingFile()
{
    Discard();
}

FILE* FReplacingFile::Open()
{
    Discard();
    if (target_.empty())
        return nullptr;
    for (int n = 1; n <= kTempNames; ++n) {
        WCHAR suffix[16];
        _snwprintf(suffix, std::size(suffix), u".~%d.tmp", n);
        std::u16string name = target_ + suffix;
        if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        // Made new, never opened over a file of the same name that
        // appeared in the meantime.
        errno = 0;
        file_ = _wfopen(name.c_str(), u"wbx");
        if (file_) {
            temp_ = name;
            return file_;
        }
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

bool FReplacingFile::Commit()
{
    if (!file_)
        return false;
    bool written = !ferror(file_);
    if (fclose(file_) != 0)
        written = false;
    file_ = nullptr;
    if (written && MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        temp_.clear();
        return true;
    }
    Discard();
    return false;
}

void FReplacingFile::Discard()
{
    if (file_) {
        fclose(file_);
        file_ = nullptr;
    }
    if (!temp_.empty()) {
        DeleteFileW(temp_.c_str());
        temp_.clear();
    }
}
