/*
 * Records the messages that reach windows of the "TestWindow" class and compares them with a
 * table. LoggingProc adds what it receives to one shared log, which drops the ignored message
 * numbers. ExpectSequence reads the log through AsMsgs and matches it in order. PumpLogged and
 * LoggingProc share a flag that tells a message dispatched from the queue from one sent straight
 * to the procedure.
 */
#include "MessageLog.h"

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>
#include <qev/script.h>

#include "user/trace.h"

namespace qev::test {

namespace {

// Raised by PumpLogged for one dispatch and lowered by the first LoggingProc call, so messages
// sent while that one is handled count as sent.
bool dispatchingPosted = false;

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

// The platform's own names, as its message trace shows them.
std::string MessageName(UINT message)
{
    return user::MessageNameOf(message, u"");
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
    // The filter works only on the way in: entries logged before Ignore was called stay until
    // Clear, and Clear keeps the ignore list.
    if (std::find(ignored_.begin(), ignored_.end(), entry.message) == ignored_.end())
        entries_.push_back(entry);
}

std::vector<Msg> MessageLog::AsMsgs() const
{
    std::vector<Msg> out;
    for (const LoggedMsg& entry : entries_) {
        unsigned flags = entry.posted ? Posted : Sent;
        // Parent is set only when a child is set too, so a table for a lone window needs no Parent
        // flag.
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
        // WParam and Optional steer the comparison and never appear in the log's flags, so they
        // are masked out.
        unsigned kind = want.flags & (Sent | Posted | Parent | Child);
        bool match = a < actual.size() && actual[a].message == want.message &&
                     (actual[a].flags & (Sent | Posted | Parent | Child)) == kind &&
                     (!(want.flags & WParam) || actual[a].wParam == want.wParam);
        if (match) {
            // An optional entry without a match is passed over and a stays put. With A, optional
            // B, C expected and A, C logged, C is compared at a = 1 and the run ends at a = 2.
            ++a;
        } else if (!(want.flags & Optional)) {
            same = false;
            break;
        }
    }
    // Logged messages left over after the last expected one are a mismatch too.
    if (same && a == actual.size())
        return;
    std::ostringstream out;
    out << context << ": message sequences differ\n  expected                                actual\n";
    for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        std::string left = i < expected.size() ? Describe(expected[i]) : "";
        std::string right = i < actual.size() ? Describe(actual[i]) : "";
        // Pads or cuts the left column to 40 characters so that the right one lines up.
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
            // PM_REMOVE has taken the quit message out, so it is posted again for the caller's own
            // loop to see.
            PostQuitMessage(int(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        dispatchingPosted = true;
        DispatchMessageW(&msg);
        // Needed when the dispatch never reached LoggingProc, as with a timer callback; otherwise
        // the next sent message would be logged as posted.
        dispatchingPosted = false;
    }
}

LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool posted = dispatchingPosted;
    // Must come before DefWindowProcW, which can send further messages back to this procedure.
    dispatchingPosted = false;
    MessageLog::Current().Add(LoggedMsg{hwnd, message, wParam, lParam, posted});
    if (message == WM_CREATE)
        MessageLog::Current().lastCreateParam = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace qev::test
