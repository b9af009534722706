#include "app/CommandLineImport.h"

#include <string>

#include "app/AppValues.h"
#include "app/CmdLine.h"
#include "app/MessageBoxes.h"
#include "app/WaitCursor.h"
#include "regfile/RegImport.h"
#include "registry/KeyPaths.h"

namespace {

const WCHAR kMissingE[] = u"File '%s' is not exist.";
const WCHAR kMissingJ[] = u"'%s'は存在しません";
const WCHAR kUnreadableE[] = u"Cannot read file '%s'.";
const WCHAR kUnreadableJ[] = u"'%s'を読み込めません";
const WCHAR kQuestionE[] = u"Do you impoort registry file '%s'?";
const WCHAR kQuestionJ[] = u"ﾚｼﾞｽﾄﾘﾌｧｲﾙ '%s'をｲﾝﾎﾟｰﾄしますか?";
const WCHAR kConfirmE[] = u"Cofirm";
const WCHAR kConfirmJ[] = u"確認";
const WCHAR kEllipsis[] = u"...";

// The path as a box formatted from format (with one %s) shows it: a path
// too long for the box keeps its beginning and its end (the file's name)
// around an ellipsis, so that the whole sentence still fits.
std::u16string PathForBox(const WCHAR* format, const WCHAR* path)
{
    std::u16string shown = path;
    size_t room = static_cast<size_t>(MessageBoxTextSize) - 1 - (wcslen(format) - 2);
    if (shown.size() <= room)
        return shown;
    size_t keep = room - wcslen(kEllipsis);
    size_t head = keep / 2;
    size_t tail = keep - head;
    if (head > 0 && IsHighSurrogate(shown[head - 1]))
        --head;
    if (tail > 0 && IsLowSurrogate(shown[shown.size() - tail]))
        --tail;
    return shown.substr(0, head) + kEllipsis + shown.substr(shown.size() - tail);
}

// Reads the options; true when one of them asks for a silent import.
bool ReadOptions(FCmdLine& cmdLine)
{
    bool silent = false;
    ResetGetOpt();
    int option;
    while ((option = GetOpt(cmdLine.Count(), cmdLine.Arguments(), u"Ss")) != -1) {
        if (option == u'S' || option == u's')
            silent = true;
    }
    return silent;
}

// Shows the refusal of the file in the box's language.
int RefuseFile(const WCHAR* englishFormat, const WCHAR* japaneseFormat, const WCHAR* path)
{
    const WCHAR* format = IsJapanese ? japaneseFormat : englishFormat;
    ErrorBox(nullptr, format, PathForBox(format, path).c_str());
    return FileRefused;
}

bool UserWantsImport(const WCHAR* path)
{
    const WCHAR* format = IsJapanese ? kQuestionJ : kQuestionE;
    WCHAR question[MessageBoxTextSize];
    _snwprintf(question, MessageBoxTextSize, format, PathForBox(format, path).c_str());
    return MessageBoxW(nullptr, question, IsJapanese ? kConfirmJ : kConfirmE, MB_YESNO) == IDYES;
}

}  // namespace

bool NamesFile(const WCHAR* commandLine)
{
    FCmdLine cmdLine(commandLine);
    ReadOptions(cmdLine);
    return OptIndex < cmdLine.Count();
}

int ProcessCommandLine(const WCHAR* commandLine)
{
    FCmdLine cmdLine(commandLine);
    bool silent = ReadOptions(cmdLine);
    if (OptIndex >= cmdLine.Count())
        return NoFileNamed;

    // Only the first argument after the options names a file.
    const WCHAR* path = cmdLine.Arguments()[OptIndex];
    if (*path == 0 || !FileExists(path))
        return RefuseFile(kMissingE, kMissingJ, path);
    // A file that cannot be read is refused before the question is asked.
    if (!CanReadRegFile(path))
        return RefuseFile(kUnreadableE, kUnreadableJ, path);
    if (!silent && !UserWantsImport(path))
        return FileRefused;

    // The importer reports its own problems; the exit code tells a script
    // whether there were any.
    BeginWaitCursor();
    ImportResult result = ApplyRegFile(path);
    EndWaitCursor();
    switch (result) {
    case ImportResult::Clean: return FileImported;
    case ImportResult::Problems: return FileHadProblems;
    case ImportResult::Refused: break;
    }
    return RefuseFile(kUnreadableE, kUnreadableJ, path);
}
