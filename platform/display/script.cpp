// Reading and running the device script's commands.
#include "display/script.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <qev/device.h>

#include "crt/crt.h"
#include "crt/trace.h"
#include "display/backend.h"
#include "display/display.h"
#include "gdi/gdi.h"
#include "system/system.h"

namespace qev::display {

namespace {

// Serves both as the value Status() reports after a failure and as the exit code of the process.
constexpr int kFailedStatus = 3;
constexpr DWORD kHoldTime = 600;      // still long enough for tap-and-hold
constexpr DWORD kDoubleTapGap = 100;  // between the taps of a double tap

// Splits a command line into words; a double-quoted word may hold spaces,
// \" and \\. False on an unterminated quote.
bool SplitWords(const std::string& line, std::vector<std::string>* words, std::vector<bool>* quoted)
{
    // The two vectors grow in step, one flag for each word, so that a command can insist on quoted
    // text. A quote counts only at the start of a word, and a closing quote ends the word even
    // with no blank after it: "a"b gives two words.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // A backslash before any other character stays in the word as it is, so "a\b"
                // keeps its backslash while "a\"b" becomes a"b.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word.push_back(line[i++]);
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word.push_back(c);
                }
            }
            if (!closed)
                return false;
            quoted->push_back(true);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word.push_back(line[i++]);
            quoted->push_back(false);
        }
        words->push_back(word);
    }
    return true;
}

// The whole word must be a decimal number: 12x is refused because strtol stops at the x. A minus
// sign is accepted, so callers check the range themselves.
bool ParseNumber(const std::string& word, long* value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    *value = std::strtol(word.c_str(), &end, 10);
    return end && *end == 0;
}

user::InputEvent Stylus(user::InputKind kind, POINT point)
{
    user::InputEvent event;
    event.kind = kind;
    event.point = point;
    return event;
}

user::InputEvent Key(user::InputKind kind, UINT key)
{
    user::InputEvent event;
    event.kind = kind;
    event.key = key;
    return event;
}

}  // namespace

// Blank and comment lines are dropped here but still counted, so a message names the line as it
// stands in the text.
void Script::Load(const std::string& text, bool exitOnError)
{
    // Taken before Clear, which empties both lists Unrun reads. Descriptions from earlier loads
    // are among them, so they add up over several loads.
    std::vector<std::string> replaced = Unrun();
    Clear();
    replaced_ = std::move(replaced);
    exitOnError_ = exitOnError;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        lines_.push_back(Line{line.substr(start), {}, number});
    }
    nextNumber_ = number + 1;
}

void Script::AddStep(std::function<void()> step)
{
    lines_.push_back(Line{std::string(), std::move(step), nextNumber_++});
}

std::string Script::Describe(const Line& line)
{
    return "line " + std::to_string(line.number) + ": " + (line.step ? std::string("(a step of the test)") : line.text);
}

std::vector<std::string> Script::Unrun() const
{
    std::vector<std::string> unrun = replaced_;
    for (const Line& line : lines_)
        unrun.push_back(Describe(line));
    return unrun;
}

// The actions and the wait of a command already under way are left alone, so that command still
// finishes.
std::vector<std::string> Script::TakeUnrun()
{
    std::vector<std::string> unrun = Unrun();
    lines_.clear();
    replaced_.clear();
    return unrun;
}

// Also forgets the last failure and starts numbering at 1 again; exitOnError_ keeps its value
// until the next Load.
void Script::Clear()
{
    lines_.clear();
    replaced_.clear();
    actions_.clear();
    waitUntil_.reset();
    status_ = 0;
    error_.clear();
    nextNumber_ = 1;
}

bool Script::Active() const
{
    return !lines_.empty() || !actions_.empty() || waitUntil_.has_value();
}

// Drops the remaining lines, the queued input and any wait, so Active() turns false. Without
// exitOnError_ the failure stays readable through Status() and Error() until Clear or Load resets
// it.
void Script::Fail(int lineNumber, const std::string& message)
{
    status_ = kFailedStatus;
    error_ = "device script, line " + std::to_string(lineNumber) + ": " + message;
    lines_.clear();
    actions_.clear();
    waitUntil_.reset();
    std::fprintf(stderr, "qev %s\n", error_.c_str());
    if (exitOnError_) {
        std::fflush(stderr);
        system::StopDevice();
        std::exit(kFailedStatus);
    }
}

// Posts input up to the first pause, then leaves the rest queued for Step. A hold at time 1000
// posts the stylus down and sets waitUntil_ to 1600; the stylus up goes out on the first Step at
// or after that.
void Script::RunActions(DWORD now)
{
    while (!actions_.empty()) {
        Action action = actions_.front();
        actions_.pop_front();
        if (action.input) {
            user::PostInput(*action.input);
        } else {
            waitUntil_ = now + action.pause;
            return;
        }
    }
}

// Works in a fixed order: a running wait, then what is left of the current command, then the next
// line. A command therefore posts all its input before the following one starts.
bool Script::Step(DWORD now, bool* waiting, DWORD* until)
{
    *waiting = false;
    if (waitUntil_) {
        // The signed difference keeps working when the millisecond counter wraps: with now at
        // 0xFFFFFFF0 and the end at 0x10 it is -32, so the wait goes on. A plain comparison would
        // end it early.
        if (static_cast<int32_t>(now - *waitUntil_) < 0) {
            *waiting = true;
            *until = *waitUntil_;
            return false;
        }
        waitUntil_.reset();
    }
    if (!actions_.empty()) {
        RunActions(now);
        return true;
    }
    if (lines_.empty())
        return false;
    // Moved out and popped before it runs, so a step that calls Load or Clear does not destroy the
    // function being executed, and the line no longer counts as unrun.
    Line line = std::move(lines_.front());
    lines_.pop_front();
    if (crt::Tracing(crt::kTraceScript)) [[unlikely]]
        crt::TraceLine(crt::kTraceScript, Describe(line));
    if (line.step) {
        line.step();
        return true;
    }
    std::string error;
    if (!Execute(line.text, &error)) {
        if (crt::Tracing(crt::kTraceScript)) [[unlikely]]
            crt::TraceLine(crt::kTraceScript, "line " + std::to_string(line.number) + " failed: " + error);
        Fail(line.number, error);
        // A failed command also counts as one that ran; the caller learns of the failure from
        // Status().
        return true;
    }
    RunActions(now);
    return true;
}

// A failure here goes only to the caller: it does not pass through Fail, so the loaded script, its
// status and exitOnError_ are untouched. The error pointer may be null.
bool Script::RunNow(const std::string& line, std::string* error)
{
    std::string ignored;
    if (crt::Tracing(crt::kTraceScript)) [[unlikely]]
        crt::TraceLine(crt::kTraceScript, "now: " + line);
    if (!Execute(line, error ? error : &ignored)) {
        if (crt::Tracing(crt::kTraceScript)) [[unlikely]]
            crt::TraceLine(crt::kTraceScript, "failed: " + (error ? *error : ignored));
        return false;
    }
    // The input goes to the queue; pauses inside the command move the
    // headless clock at once.
    while (!actions_.empty()) {
        Action action = actions_.front();
        actions_.pop_front();
        if (action.input)
            user::PostInput(*action.input);
        else if (Headless())
            AdvanceHeadlessClock(action.pause);
    }
    return true;
}

// Checks a command completely before queuing its actions, so a refused one leaves nothing in
// actions_. Input and pauses are only queued, for RunActions or RunNow to carry out; shot and
// windows do their work right here.
bool Script::Execute(const std::string& line, std::string* error)
{
    error->clear();
    std::vector<std::string> words;
    std::vector<bool> quoted;
    if (!SplitWords(line, &words, &quoted) || words.empty()) {
        *error = "unterminated text in \"" + line + "\"";
        return false;
    }
    const std::string& verb = words[0];
    // Leaves the error empty when the words are not two numbers, which tells the caller to add its
    // own message; a point off the screen gets its message here.
    auto point = [&](POINT* p) {
        long x, y;
        if (words.size() != 3 || !ParseNumber(words[1], &x) || !ParseNumber(words[2], &y))
            return false;
        // A point off the screen is a mistake in the script: no stylus
        // reaches it, and the step would silently do nothing.
        const gdi::Surface& screen = gdi::Screen();
        // Width and height are exclusive: on a 240 x 320 screen the last point is 239 319.
        if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) {
            *error = verb + " " + words[1] + " " + words[2] + " is outside the " + std::to_string(screen.width) +
                     " x " + std::to_string(screen.height) + " screen";
            return false;
        }
        *p = POINT{LONG(x), LONG(y)};
        return true;
    };
    // The text must be quoted, and the count defaults to 1: tap-text "OK" 2 aims at the second
    // visible OK.
    auto textTarget = [&](POINT* p) {
        long n = 1;
        if (words.size() < 2 || words.size() > 3 || !quoted[1] || (words.size() == 3 && !ParseNumber(words[2], &n)) ||
            n < 1) {
            *error = verb + " needs \"TEXT\" and an optional count";
            return false;
        }
        if (!FindVisibleText(crt::FromUtf8(words[1]), int(n), p)) {
            *error = "nothing visible shows \"" + words[1] + "\"" + (n > 1 ? " " + std::to_string(n) + " times" : "");
            return false;
        }
        return true;
    };
    using user::InputKind;
    POINT p{};
    std::string base = verb;
    // The length test keeps a bare "-text" from leaving an empty base. For "tap-text" the suffix
    // starts at 3 and the base becomes "tap". Forms such as "down-text" match no branch and end as
    // unknown commands.
    bool byText = base.size() > 5 && base.compare(base.size() - 5, 5, "-text") == 0;
    if (byText)
        base = base.substr(0, base.size() - 5);
    if (base == "tap" || base == "hold" || base == "double-tap" ||
        (!byText && (verb == "down" || verb == "move" || verb == "up"))) {
        if (byText ? !textTarget(&p) : !point(&p)) {
            if (!byText && error->empty())
                *error = verb + " needs X Y";
            return false;
        }
        if (verb == "down" || verb == "move" || verb == "up") {
            // One event for each command, so a script can build a drag from several lines with
            // waits between them.
            InputKind kind = verb == "down" ? InputKind::StylusDown : verb == "move" ? InputKind::StylusMove : InputKind::StylusUp;
            actions_.push_back(Action{Stylus(kind, p), 0});
            return true;
        }
        // A tap is down, up; a hold puts its pause between the two; a double tap adds a pause and
        // a second down, up.
        actions_.push_back(Action{Stylus(InputKind::StylusDown, p), 0});
        if (base == "hold")
            actions_.push_back(Action{std::nullopt, kHoldTime});
        actions_.push_back(Action{Stylus(InputKind::StylusUp, p), 0});
        if (base == "double-tap") {
            actions_.push_back(Action{std::nullopt, kDoubleTapGap});
            actions_.push_back(Action{Stylus(InputKind::StylusDown, p), 0});
            actions_.push_back(Action{Stylus(InputKind::StylusUp, p), 0});
        }
        return true;
    }
    if (verb == "key" || verb == "keydown" || verb == "keyup") {
        std::vector<UINT> modifiers;
        UINT key = 0;
        if (words.size() != 2 || !ParseKey(words[1], &modifiers, &key)) {
            *error = "unknown key \"" + (words.size() > 1 ? words[1] : std::string()) + "\"";
            return false;
        }
        // "key" passes through both halves, "keydown" only the first and "keyup" only the second.
        // With Ctrl and Shift as modifiers, "key" gives Ctrl down, Shift down, key down, key up,
        // Shift up, Ctrl up.
        if (verb != "keyup") {
            for (UINT m : modifiers)
                actions_.push_back(Action{Key(InputKind::KeyDown, m), 0});
            actions_.push_back(Action{Key(InputKind::KeyDown, key), 0});
        }
        if (verb != "keydown") {
            actions_.push_back(Action{Key(InputKind::KeyUp, key), 0});
            for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
                actions_.push_back(Action{Key(InputKind::KeyUp, *m), 0});
        }
        return true;
    }
    if (verb == "type") {
        if (words.size() != 2 || !quoted[1]) {
            *error = "type needs \"TEXT\"";
            return false;
        }
        // Goes by UTF-16 units, so a character beyond U+FFFF arrives as two Char events.
        for (char16_t c : crt::FromUtf8(words[1])) {
            user::InputEvent event;
            event.kind = InputKind::Char;
            event.ch = c;
            actions_.push_back(Action{event, 0});
        }
        return true;
    }
    if (verb == "wait") {
        long ms;
        if (words.size() != 2 || !ParseNumber(words[1], &ms) || ms < 0) {
            *error = "wait needs milliseconds";
            return false;
        }
        // A pause with nothing after it still holds the script, because Step looks at waitUntil_
        // before it takes the next line.
        actions_.push_back(Action{std::nullopt, DWORD(ms)});
        return true;
    }
    if (verb == "shot") {
        if (words.size() != 2) {
            *error = "shot needs a file name";
            return false;
        }
        if (!WriteScreenshot(words[1])) {
            *error = "cannot write " + words[1];
            return false;
        }
        return true;
    }
    if (verb == "windows") {
        if (words.size() > 2) {
            *error = "windows takes at most a file name";
            return false;
        }
        std::string tree = WindowTree() + "\n";
        if (words.size() == 1) {
            std::fputs(tree.c_str(), stdout);
            std::fflush(stdout);
            return true;
        }
        FILE* file = std::fopen(words[1].c_str(), "wb");
        bool ok = file && std::fputs(tree.c_str(), file) >= 0;
        // The file is closed even when writing failed. The result of fclose counts too, since
        // buffered text may reach the disk only then.
        if (file)
            ok = std::fclose(file) == 0 && ok;
        if (!ok)
            *error = "cannot write " + words[1];
        return ok;
    }
    *error = "unknown command \"" + verb + "\"";
    return false;
}

}  // namespace qev::display
