#include "MessageLog.h"

#include <algorithm>
#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <qev/script.h>

namespace qev::test {

namespace {

bool dispatchingPosted = false;

const std::map<UINT, const char*>& Names()
{
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_SETTINGCHANGE, "WM_SETTINGCHANGE"},
        {WM_CANCELMODE, "WM_CANCELMODE"}, {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"}, {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"}, {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"}, {WM_COMMAND, "WM_COMMAND"},
        {WM_TIMER, "WM_TIMER"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_STYLECHANGING, "WM_STYLECHANGING"},
        {WM_STYLECHANGED, "WM_STYLECHANGED"}, {WM_USER, "WM_USER"}, {WM_USER + 1, "WM_USER+1"},
        {WM_USER + 2, "WM_USER+2"}, {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"}, {WM_ENTERMENULOOP, "WM_ENTERMENULOOP"},
        {WM_EXITMENULOOP, "WM_EXITMENULOOP"}, {WM_RENDERFORMAT, "WM_RENDERFORMAT"},
        {WM_RENDERALLFORMATS, "WM_RENDERALLFORMATS"}, {WM_DESTROYCLIPBOARD, "WM_DESTROYCLIPBOARD"},
        {WM_VSCROLL, "WM_VSCROLL"}, {WM_HSCROLL, "WM_HSCROLL"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"}, {WM_NCHITTEST, "WM_NCHITTEST"},
    };
    return names;
}

std::string Describe(const Msg& msg)
{
    std::ostringstream out;
    out << MessageName(msg.message) << ((msg.flags & Posted) ? " posted" : " sent");
    if (msg.flags & Parent)
        out << " parent";
    if (msg.flags & Child)
        out << " child";
    if (msg.flags & WParam)
        out << " w=" << msg.wParam;
    return out.str();
}

}  // namespace

std::string MessageName(UINT message)
{
    auto it = Names().find(message);
    if (it != Names().end())
        return it->second;
    std::ostringstream out;
    out << "0x" << std::hex << message;
    return out.str();
}

void MessageLog::RegisterLoggingClass()
{
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LoggingProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = u"TestWindow";
    RegisterClassW(&wc);
}

MessageLog& MessageLog::Current()
{
    static MessageLog log;
    return log;
}

void MessageLog::Add(const LoggedMsg& entry)
{
    if (std::find(ignored_.begin(), ignored_.end(), entry.message) == ignored_.end())
        entries_.push_back(entry);
}

std::vector<Msg> MessageLog::AsMsgs() const
{
    std::vector<Msg> out;
    for (const LoggedMsg& entry : entries_) {
        unsigned flags = entry.posted ? Posted : Sent;
        if (entry.hwnd == parent_ && child_)
            flags |= Parent;
        if (entry.hwnd == child_)
            flags |= Child;
        out.push_back(Msg{entry.message, flags, entry.wParam});
    }
    return out;
}

void ExpectSequence(const MessageLog& log, const std::vector<Msg>& expected, const char* context)
{
    std::vector<Msg> actual = log.AsMsgs();
    size_t a = 0;
    bool same = true;
    for (const Msg& want : expected) {
        unsigned kind = want.flags & (Sent | Posted | Parent | Child);
        bool match = a < actual.size() && actual[a].message == want.message &&
                     (actual[a].flags & (Sent | Posted | Parent | Child)) == kind &&
                     (!(want.flags & WParam) || actual[a].wParam == want.wParam);
        if (match) {
            ++a;
        } else if (!(want.flags & Optional)) {
            same = false;
            break;
        }
    }
    if (same && a == actual.size())
        return;
    std::ostringstream out;
    out << context << ": message sequences differ\n  expected                                actual\n";
    for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        std::string left = i < expected.size() ? Describe(expected[i]) : "";
        std::string right = i < actual.size() ? Describe(actual[i]) : "";
        left.resize(40, ' ');
        out << "  " << left << right << "\n";
    }
    ADD_FAILURE() << out.str();
}

void PumpLogged()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        dispatchingPosted = true;
        DispatchMessageW(&msg);
        dispatchingPosted = false;
    }
}

LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool posted = dispatchingPosted;
    dispatchingPosted = false;
    MessageLog::Current().Add(LoggedMsg{hwnd, message, wParam, lParam, posted});
    if (message == WM_CREATE)
        MessageLog::Current().lastCreateParam = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace qev::test
