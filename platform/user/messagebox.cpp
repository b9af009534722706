// MessageBoxW and the seams behind it.
#include "user/messagebox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include <unistd.h>

#include "crt/crt.h"
#include "user/user.h"

namespace {

qev::device::MessageBoxHandler testHandler;
qev::user::ScreenMessageBox screenPresenter;

constexpr UINT kMaxButtons = 3;

struct ButtonSet {
    UINT count;
    int buttons[kMaxButtons];
};

// The buttons of each box type, in the order MB_DEFBUTTONn counts them.
constexpr ButtonSet kButtonSets[] = {
    {1, {IDOK}},                       // MB_OK
    {2, {IDOK, IDCANCEL}},             // MB_OKCANCEL
    {3, {IDABORT, IDRETRY, IDIGNORE}}, // MB_ABORTRETRYIGNORE
    {3, {IDYES, IDNO, IDCANCEL}},      // MB_YESNOCANCEL
    {2, {IDYES, IDNO}},                // MB_YESNO
    {2, {IDRETRY, IDCANCEL}},          // MB_RETRYCANCEL
};

bool IsKnownType(UINT type)
{
    return (type & MB_TYPEMASK) < std::size(kButtonSets);
}

bool AsksYesNo(UINT type)
{
    UINT kind = type & MB_TYPEMASK;
    return kind == MB_YESNO || kind == MB_YESNOCANCEL;
}

// The box as one line: trailing line ends dropped, inner ones (a CR LF
// pair counting as one) turned into spaces.
std::string HeadlessLine(const qev::device::MessageBoxRequest& box)
{
    std::u16string text = box.text;
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n'))
        text.pop_back();
    std::u16string flat;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        flat.push_back(text[i] == u'\r' || text[i] == u'\n' ? u' ' : text[i]);
    }
    return qev::crt::ToUtf8(box.caption) + ": " + qev::crt::ToUtf8(flat);
}

// Reads past the rest of a line longer than the answer buffer, so that it
// is not taken for a second answer.
void SkipRestOfLine(const char* answer)
{
    if (std::strchr(answer, '\n'))
        return;
    int c;
    do {
        c = std::fgetc(stdin);
    } while (c != EOF && c != '\n');
}

// Asks on the terminal until the user answers y or n; the end of input
// leaves the question unanswered.
int AskOnTerminal(const std::string& line, UINT type)
{
    for (;;) {
        std::fprintf(stderr, "%s [y/n] ", line.c_str());
        std::fflush(stderr);
        char answer[64];
        if (!std::fgets(answer, sizeof answer, stdin)) {
            // A terminal's end of input (Ctrl+D) passes on this question
            // alone: the stream would otherwise stay at its end and leave
            // every later question unasked.
            std::clearerr(stdin);
            std::fputc('\n', stderr);
            return qev::user::UnansweredButton(type);
        }
        SkipRestOfLine(answer);
        if (answer[0] == 'y' || answer[0] == 'Y')
            return IDYES;
        if (answer[0] == 'n' || answer[0] == 'N')
            return IDNO;
    }
}

int ShowHeadless(const qev::device::MessageBoxRequest& box)
{
    std::string line = HeadlessLine(box);
    if (AsksYesNo(box.type) && isatty(STDIN_FILENO))
        return AskOnTerminal(line, box.type);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    return qev::user::UnansweredButton(box.type);
}

}  // namespace

namespace qev::device {

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    testHandler = std::move(handler);
}

}  // namespace qev::device

namespace qev::user {

void SetScreenMessageBox(ScreenMessageBox presenter)
{
    screenPresenter = std::move(presenter);
}

int DefaultButton(UINT type)
{
    if (!IsKnownType(type))
        return IDOK;
    const ButtonSet& set = kButtonSets[type & MB_TYPEMASK];
    UINT index = (type & MB_DEFMASK) >> 8;
    return set.buttons[index < set.count ? index : 0];
}

int UnansweredButton(UINT type)
{
    if (!IsKnownType(type))
        return IDOK;
    const ButtonSet& set = kButtonSets[type & MB_TYPEMASK];
    const int* end = set.buttons + set.count;
    for (int harmless : {IDCANCEL, IDNO}) {
        if (std::find(set.buttons, end, harmless) != end)
            return harmless;
    }
    return DefaultButton(type);
}

}  // namespace qev::user

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    if (!IsKnownType(uType)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    qev::device::MessageBoxRequest box{hWnd, lpText ? lpText : u"", lpCaption ? lpCaption : u"Error", uType};
    if (testHandler)
        return testHandler(box);
    qev::user::EnsureWindowSystem();  // its start decides whether boxes go on the screen
    if (screenPresenter)
        return screenPresenter(box);
    return ShowHeadless(box);
}
