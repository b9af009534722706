#include "regfile/FReplacingFile.h"

#include <cerrno>
#include <iterator>

namespace {

// How many names beside the target are tried for the temporary file.
constexpr int kTempNames = 100;

const WCHAR kTempMark[] = u".~";
const WCHAR kTempEnd[] = u".tmp";

// The folder part of a path with its last backslash or slash ("" for a
// bare name).
std::u16string FolderOf(const std::u16string& path)
{
    size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

bool IsDigit(WCHAR c)
{
    return c >= u'0' && c <= u'9';
}

// The writer's process id in a temporary file's name, "NAME.~PID.tmp" or
// "NAME.~PID-N.tmp"; 0 when the name is no such file's.
DWORD WriterOf(const std::u16string& name)
{
    size_t end = name.size() - std::size(kTempEnd) + 1;
    if (name.size() < std::size(kTempEnd) || name.compare(end, std::u16string::npos, kTempEnd) != 0)
        return 0;
    size_t mark = name.rfind(kTempMark, end);
    if (mark == std::u16string::npos)
        return 0;
    size_t digits = mark + 2;
    size_t i = digits;
    DWORD pid = 0;
    while (i < end && IsDigit(name[i]) && pid < 0x10000000)
        pid = pid * 10 + DWORD(name[i++] - u'0');
    if (i == digits)
        return 0;
    if (i < end && name[i] == u'-') {
        size_t number = ++i;
        while (i < end && IsDigit(name[i]))
            ++i;
        if (i == number)
            return 0;
    }
    return i == end ? pid : 0;
}

bool ProcessIsRunning(DWORD pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!process)
        return false;
    CloseHandle(process);
    return true;
}

}  // namespace

FReplacingFile::FReplacingFile(const WCHAR* target) : target_(target ? target : u"") {}

FReplacingFile::~FReplacingFile()
{
    Discard();
}

// A writer that is gone cannot finish its file; one that still runs holds
// its file, which DeleteFileW then refuses.
void FReplacingFile::RemoveLeftovers() const
{
    std::u16string folder = FolderOf(target_);
    std::u16string pattern = folder + u"*" + kTempMark + u"*" + kTempEnd;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        DWORD writer = WriterOf(data.cFileName);
        if (writer && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !ProcessIsRunning(writer))
            DeleteFileW((folder + data.cFileName).c_str());
    } while (FindNextFileW(search, &data));
    FindClose(search);
}

FILE* FReplacingFile::Open()
{
    Discard();
    openError_ = 0;
    if (target_.empty()) {
        openError_ = ERROR_PATH_NOT_FOUND;
        return nullptr;
    }
    RemoveLeftovers();
    DWORD pid = GetCurrentProcessId();
    for (int n = 1; n <= kTempNames; ++n) {
        WCHAR suffix[32];
        if (n == 1)
            _snwprintf(suffix, std::size(suffix), u".~%u.tmp", unsigned(pid));
        else
            _snwprintf(suffix, std::size(suffix), u".~%u-%d.tmp", unsigned(pid), n);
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
        if (errno != EEXIST) {
            openError_ = GetLastError();
            return nullptr;
        }
    }
    openError_ = ERROR_FILE_EXISTS;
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
    // An existing file is replaced keeping what it was (its rights, a link
    // to it); a new one is simply moved into place.
    bool placed = false;
    if (written) {
        if (GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES)
            placed = ReplaceFileW(target_.c_str(), temp_.c_str(), nullptr, 0, nullptr, nullptr);
        else
            placed = MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (placed) {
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
