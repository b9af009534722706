/*
 * Each public function picks a caption and an icon, then passes its variable arguments through
 * ShowBox to FormatText, which writes into a fixed-size buffer on the stack. The calls are modal
 * and return only once the box is closed.
 */
#include "app/MessageBoxes.h"

#include <cstdarg>

#include "app/AppValues.h"

namespace {

const WCHAR ErrorCaptionE[] = u"Error";
const WCHAR ErrorCaptionJ[] = u"ｴﾗｰ";
const WCHAR MessageCaptionE[] = u"Message";
const WCHAR MessageCaptionJ[] = u"ﾒｯｾｰｼﾞ";
const WCHAR FatalCaptionE[] = u"Fatal";
const WCHAR FatalCaptionJ[] = u"致命的なｴﾗｰ";
const WCHAR DebugCaption[] = u"Debug";

// Formats into the box's buffer; a text that does not fit is cut at the
// buffer's end, never in the middle of a surrogate pair.
void FormatText(WCHAR (&text)[MessageBoxTextSize], const WCHAR* format, va_list args)
{
    // A null format leaves this empty text, so the box still appears, only without a message.
    text[0] = 0;
    if (!format)
        return;
    if (_vsnwprintf(text, MessageBoxTextSize, format, args) < 0) {
        size_t length = wcslen(text);
        if (length > 0 && IsHighSurrogate(text[length - 1]))
            text[length - 1] = 0;
    }
}

int ShowBox(HWND owner, const WCHAR* caption, UINT type, const WCHAR* format, va_list args)
{
    WCHAR text[MessageBoxTextSize];
    FormatText(text, format, args);
    // With OK as the only button, the result is IDOK, or 0 when the box could not be shown.
    return MessageBoxW(owner, text, caption, MB_OK | type);
}

}  // namespace

int ErrorBox(HWND owner, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ShowBox(owner, IsJapanese ? ErrorCaptionJ : ErrorCaptionE, MB_ICONHAND, format, args);
    va_end(args);
    return result;
}

int InfoBox(HWND owner, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ShowBox(owner, IsJapanese ? MessageCaptionJ : MessageCaptionE, MB_ICONASTERISK, format, args);
    va_end(args);
    return result;
}

// Only reports the problem: it does not end the program, and control returns to the caller.
int FatalBox(HWND owner, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ShowBox(owner, IsJapanese ? FatalCaptionJ : FatalCaptionE, MB_ICONHAND, format, args);
    va_end(args);
    return result;
}

int DebugBox(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    // GetActiveWindow knows only the calling thread's windows; when none is active it gives null
    // and the box has no owner.
    int result = ShowBox(GetActiveWindow(), DebugCaption, MB_ICONHAND | MB_SETFOREGROUND, format, args);
    va_end(args);
    return result;
}
