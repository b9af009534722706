// Message-sequence checks in the style of Wine's user32 tests: a window
// procedure logs what arrives, and the log is compared with a static table
// of the expected messages; a mismatch prints both side by side.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace qev::test {

enum MsgFlags : unsigned {
    Sent = 0x1,     // through the procedure directly (SendMessageW, the system)
    Posted = 0x2,   // through the queue (DispatchMessageW)
    Parent = 0x4,   // arrived at the parent window
    Child = 0x8,    // arrived at a child window
    WParam = 0x10,  // compare wParam too
    Optional = 0x20,
};

struct Msg {
    UINT message;
    unsigned flags;
    WPARAM wParam = 0;
};

struct LoggedMsg {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;
};

class MessageLog {
public:
    // Registers the logging class "TestWindow" (CS_DBLCLKS) once.
    static void RegisterLoggingClass();
    static MessageLog& Current();

    void Clear() { entries_.clear(); }
    const std::vector<LoggedMsg>& Entries() const { return entries_; }
    // Messages to leave out of the log (e.g. WM_GETTEXT, WM_NCHITTEST).
    void Ignore(UINT message) { ignored_.push_back(message); }
    // The windows the log tells apart: the parent and its child.
    void SetWindows(HWND parent, HWND child) { parent_ = parent; child_ = child; }

    void Add(const LoggedMsg& entry);
    // The creation parameter of the last WM_CREATE, read while its record lived.
    void* lastCreateParam = nullptr;
    std::vector<Msg> AsMsgs() const;

private:
    std::vector<LoggedMsg> entries_;
    std::vector<UINT> ignored_;
    HWND parent_ = nullptr;
    HWND child_ = nullptr;
};

std::string MessageName(UINT message);

// Compares the log with the expected table; fails the test with both
// sequences printed when they differ.
void ExpectSequence(const MessageLog& log, const std::vector<Msg>& expected, const char* context);

// Pumps posted messages through the log: the DispatchMessageW of each is
// marked as posted.
void PumpLogged();

LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace qev::test
