#include "regfile/RegFileCommands.h"

#include <iterator>

#include "app/AppValues.h"
#include "app/MessageBoxes.h"
#include "app/WaitCursor.h"
#include "panes/FKeyTree.h"
#include "regfile/DlgExport.h"
#include "regfile/FFileDialog.h"
#include "regfile/RegImport.h"
#include "regfile/RegWriter.h"
#include "registry/KeyPaths.h"

namespace {

// Pairs of description and pattern, the list ended by an empty text.
const WCHAR kFilterE[] = u"Registry Files (*.reg)\0*.reg\0Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
// The written final zero and the literal's own terminator form the empty text that ends the list.
const WCHAR kFilterJ[] = u"ﾚｼﾞｽﾄﾘﾌｧｲﾙ (*.reg)\0*.reg\0ﾃｷｽﾄﾌｧｲﾙ (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
const WCHAR kDefaultExtension[] = u"reg";
const WCHAR kExportFileName[] = u"exports.reg";

const WCHAR kOpenTitleE[] = u"Open registry file";
const WCHAR kOpenTitleJ[] = u"ﾚｼﾞｽﾄﾘﾌｧｲﾙを開く";
const WCHAR kSaveTitleE[] = u"Save registry file";
const WCHAR kSaveTitleJ[] = u"ﾚｼﾞｽﾄﾘﾌｧｲﾙの保存";

const WCHAR kImportedE[] = u"Registry importing was finished.";
const WCHAR kImportedJ[] = u"ﾚｼﾞｽﾄﾘの読み込みを完了しました";
const WCHAR kImportFailedE[] = u"Registry importing was missed.";
const WCHAR kImportFailedJ[] = u"ﾚｼﾞｽﾄﾘの読み込みに失敗しました";
const WCHAR kExportedE[] = u"Registry exporting was finished.";
const WCHAR kExportedJ[] = u"ﾚｼﾞｽﾄﾘの書き出しを完了しました";
const WCHAR kExportFailedE[] = u"Registry exporing was missed.";
const WCHAR kExportFailedJ[] = u"ﾚｼﾞｽﾄﾘの書き出しに失敗しました";
const WCHAR kNoTemporaryFileE[] = u"Registry exporing was missed.\r\nThe folder can't hold the temporary file: %s.";
const WCHAR kNoTemporaryFileJ[] = u"ﾚｼﾞｽﾄﾘの書き出しに失敗しました\r\nﾌｫﾙﾀﾞに一時ﾌｧｲﾙを作れません: %s。";

// Why a file could not be made, in words; other codes by their number.
struct Reason {
    DWORD error;
    const WCHAR* english;
    const WCHAR* japanese;
};
const Reason kReasons[] = {
    {ERROR_ACCESS_DENIED, u"access is denied", u"ｱｸｾｽが拒否されました"},
    {ERROR_WRITE_PROTECT, u"the medium is write-protected", u"書き込み禁止です"},
    {ERROR_DISK_FULL, u"the disk is full", u"ﾃﾞｨｽｸがいっぱいです"},
    {ERROR_FILENAME_EXCED_RANGE, u"the name is too long", u"名前が長すぎます"},
};
const WCHAR kOtherReasonE[] = u"error %d";
const WCHAR kOtherReasonJ[] = u"ｴﾗｰ %d";
const WCHAR kLeftOutE[] =
    u"Registry exporting was finished, but these names cannot be written in the device's code page and were left "
    u"out:\r\n%s";
const WCHAR kLeftOutJ[] = u"ﾚｼﾞｽﾄﾘの書き出しを完了しましたが、次の名前はﾃﾞﾊﾞｲｽのｺｰﾄﾞﾍﾟｰｼﾞで書けないため省きました:\r\n%s";

constexpr DWORD kImportFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
constexpr DWORD kExportFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;

const WCHAR* InLanguage(const WCHAR* english, const WCHAR* japanese)
{
    return IsJapanese ? japanese : english;
}

// The fields the two commands' file dialogs share, and the title and flags
// of one of them; the first filter is the one shown.
void SetUpRegFileDialog(FFileDialog& dialog, HWND owner, const WCHAR* title, DWORD flags)
{
    OPENFILENAMEW& record = dialog.Record();
    record.hwndOwner = owner;
    record.lpstrFilter = InLanguage(kFilterE, kFilterJ);
    // Added to a typed name that has no extension: backup is saved as backup.reg.
    record.lpstrDefExt = kDefaultExtension;
    record.lpstrTitle = title;
    record.Flags = flags;
}

// The names, one to a line, for the box that lists them.
std::u16string NameList(const LeftOutNames& names)
{
    std::u16string list;
    for (const std::u16string& name : names)
        list += (list.empty() ? u"" : u"\r\n") + name;
    return list;
}

}  // namespace

void ImportCommand(HWND owner, const RefreshAllFunction& refreshAll)
{
    FFileDialog dialog;
    SetUpRegFileDialog(dialog, owner, InLanguage(kOpenTitleE, kOpenTitleJ), kImportFlags);
    if (dialog.GetOpenFileNameW())
        RunImport(owner, dialog.FileName(), refreshAll);
}

bool RunImport(HWND owner, const WCHAR* path, const RefreshAllFunction& refreshAll)
{
    // The area under the closed file dialog is drawn before the import.
    UpdateWindow(owner);
    BeginWaitCursor();
    // The importer showed every problem it met; only a file it could not
    // read counts as a failed import here.
    bool imported = ApplyRegFile(path) != ImportResult::Refused;
    EndWaitCursor();
    // A full disk that stopped the import was told in its own box.
    if (!imported)
        ErrorBox(owner, InLanguage(kImportFailedE, kImportFailedJ));
    else if (!LastImportStopped())
        InfoBox(owner, InLanguage(kImportedE, kImportedJ));
    if (refreshAll)
        refreshAll();
    return imported;
}

void ExportCommand(HWND owner, const FKeyTree& tree)
{
    HKEY root = nullptr;
    WCHAR path[KeyTextSize] = u"";
    tree.GetSelectedKey(&root, path);
    // With no root there is no key to offer, so the scope question is skipped and the whole
    // registry is written.
    if (root) {
        DlgExport scope;
        INT_PTR answer = scope.Run(owner, FullKeyName(root, path).c_str());
        if (answer == IDCANCEL)
            return;
        if (answer == ExportWholeRegistry)
            root = nullptr;
    }
    FFileDialog dialog;
    SetUpRegFileDialog(dialog, owner, InLanguage(kSaveTitleE, kSaveTitleJ), kExportFlags);
    dialog.SetFileName(kExportFileName);
    // After the whole registry was chosen, path still holds the selected key, so a null root is
    // passed on with an empty subkey instead.
    if (dialog.GetSaveFileNameW())
        RunExport(owner, dialog.FileName(), root, root ? path : u"");
}

namespace {

// The reason of an error in the interface's language.
void DescribeError(DWORD error, WCHAR* text, size_t capacity)
{
    for (const Reason& reason : kReasons) {
        if (reason.error == error) {
            wcsncpy(text, InLanguage(reason.english, reason.japanese), capacity - 1);
            text[capacity - 1] = 0;
            return;
        }
    }
    _snwprintf(text, capacity, InLanguage(kOtherReasonE, kOtherReasonJ), int(error));
}

}  // namespace

bool RunExport(HWND owner, const WCHAR* path, HKEY root, const WCHAR* subKey)
{
    UpdateWindow(owner);
    BeginWaitCursor();
    LeftOutNames leftOut;
    bool noTemporaryFile = false;
    DWORD error = ExportRegFile(path, root, subKey, &noTemporaryFile, &leftOut);
    EndWaitCursor();
    bool exported = error == ERROR_SUCCESS;
    // Names the file cannot spell are told in the one box that ends the
    // export, so the user knows what the file lacks; a folder that is there
    // but cannot hold the temporary file is told with the reason.
    if (!exported && noTemporaryFile && error != ERROR_PATH_NOT_FOUND) {
        WCHAR reason[64];
        DescribeError(error, reason, std::size(reason));
        ErrorBox(owner, InLanguage(kNoTemporaryFileE, kNoTemporaryFileJ), reason);
    } else if (!exported)
        ErrorBox(owner, InLanguage(kExportFailedE, kExportFailedJ));
    else if (!leftOut.empty())
        ErrorBox(owner, InLanguage(kLeftOutE, kLeftOutJ), NameList(leftOut).c_str());
    else
        InfoBox(owner, InLanguage(kExportedE, kExportedJ));
    return exported;
}
