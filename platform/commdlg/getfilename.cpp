// GetOpenFileNameW and GetSaveFileNameW: the record checked and read, the
// dialog run, and the chosen path written back within the caller's buffers.
#include <algorithm>

#include "commdlg/commdlg.h"
#include "system/system.h"

using namespace qev::commdlg;

namespace {

// The record's size on the device, which programs written for it pass;
// the fields are the same.
constexpr DWORD kDeviceRecordSize = 76;

// Why the last call failed; the device has one thread.
DWORD lastError = 0;

// The text of a caller's buffer, read no further than its capacity.
std::u16string BoundedText(const WCHAR* text, DWORD capacity)
{
    if (!text)
        return std::u16string();
    const WCHAR* end = std::find(text, text + capacity, u'\0');
    return std::u16string(text, end);
}

// The folder shown first: the one a preset full path names, else the
// record's, else "My Documents"; a folder that is not there gives way to
// the next, and the preset keeps only its name.
std::u16string StartFolder(const OPENFILENAMEW& record, std::u16string& name)
{
    if (!name.empty() && name.front() == u'\\') {
        std::u16string path = ResolvePath(u"\\", name);
        if (IsFolder(FolderOf(path))) {
            name = NameOf(path);
            return FolderOf(path);
        }
    }
    std::u16string folder = BoundedText(record.lpstrInitialDir, MAX_PATH);
    std::replace(folder.begin(), folder.end(), u'/', u'\\');
    if (!folder.empty() && folder.front() == u'\\' && IsFolder(folder))
        return ResolvePath(u"\\", folder);
    folder = qev::system::DocumentsFolder();
    return folder.empty() ? std::u16string(u"\\") : folder;
}

// The chosen path into the record; false (FNERR_BUFFERTOOSMALL, the size
// needed in the buffer's first character) when lpstrFile cannot hold it.
bool WriteChoice(OPENFILENAMEW& record, const Request& request, const std::u16string& path)
{
    size_t needed = path.size() + 1;
    if (needed > record.nMaxFile) {
        record.lpstrFile[0] = WCHAR(std::min<size_t>(needed, 0xFFFF));
        lastError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    std::copy(path.begin(), path.end(), record.lpstrFile);
    record.lpstrFile[path.size()] = u'\0';
    record.nFileOffset = FileOffset(path);
    record.nFileExtension = ExtensionOffset(path);
    record.nFilterIndex = DWORD(request.filter + 1);
    if (record.lpstrFileTitle && record.nMaxFileTitle > 0) {
        std::u16string_view name = NameOf(path);
        size_t count = std::min<size_t>(name.size(), record.nMaxFileTitle - 1);
        std::copy_n(name.begin(), count, record.lpstrFileTitle);
        record.lpstrFileTitle[count] = u'\0';
    }
    std::u16string_view extension(path.c_str() + record.nFileExtension);
    const std::u16string& wanted = request.extension;
    record.Flags &= ~DWORD(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (!wanted.empty() && (record.nFileExtension == 0 || _wcsicmp(std::u16string(extension).c_str(), wanted.c_str()) != 0))
        record.Flags |= OFN_EXTENSIONDIFFERENT;
    return true;
}

BOOL GetFileName(LPOPENFILENAMEW record, bool save)
{
    lastError = 0;
    if (!record) {
        lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    if (record->lStructSize != sizeof(OPENFILENAMEW) && record->lStructSize != kDeviceRecordSize) {
        lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!record->lpstrFile || record->nMaxFile == 0) {
        lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    Request request{record, save, ReadFilters(record->lpstrFilter), 0, {}, {}, {}};
    request.extension = BoundedText(record->lpstrDefExt, MAX_PATH);
    if (!request.extension.empty() && request.extension.front() == u'.')
        request.extension.erase(0, 1);
    if (request.filters.empty())
        request.filters.push_back(Filter{DialogTexts().allFiles, {u"*"}});
    if (record->nFilterIndex >= 1 && record->nFilterIndex <= request.filters.size())
        request.filter = record->nFilterIndex - 1;
    request.name = BoundedText(record->lpstrFile, record->nMaxFile);
    if (HasBadCharacter(request.name) && !IsPattern(request.name)) {
        lastError = FNERR_INVALIDFILENAME;
        return FALSE;
    }
    request.folder = StartFolder(*record, request.name);
    std::u16string chosen;
    bool failed = false;
    if (!RunFileDialog(request, &chosen, &failed)) {
        lastError = failed ? CDERR_DIALOGFAILURE : 0;
        return FALSE;
    }
    return WriteChoice(*record, request, chosen) ? TRUE : FALSE;
}

}  // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn)
{
    return GetFileName(lpofn, false);
}

BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn)
{
    return GetFileName(lpofn, true);
}

DWORD CommDlgExtendedError()
{
    return lastError;
}
