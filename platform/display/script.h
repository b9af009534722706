// The device script: commands one a line, run one per wait for input.
// Internal to platform/display.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "user/user.h"

namespace qev::display {

class Script {
public:
    // Replaces the script. With exitOnError a failed command ends the
    // process with status 3, as a QEV_DEVICE_SCRIPT file does.
    void Load(const std::string& text, bool exitOnError);
    void AddStep(std::function<void()> step);
    void Clear();

    // Commands remain, or one is still under way.
    bool Active() const;
    // Runs the next command when its time has come: true when it ran one.
    // False while a `wait` lasts (*until: when it ends) or when none remain.
    bool Step(DWORD now, bool* waiting, DWORD* until);
    // Runs one command line at once.
    bool RunNow(const std::string& line, std::string* error);

    // The commands and steps that never ran: those still waiting and those
    // a later Load replaced, as "line N: text".
    std::vector<std::string> Unrun() const;
    // The same, after which they are dropped and count no more.
    std::vector<std::string> TakeUnrun();

    int Status() const { return status_; }
    const std::string& Error() const { return error_; }

private:
    struct Line {
        std::string text;  // empty for a C++ step
        std::function<void()> step;
        int number = 0;
    };
    // What a command turns into: input events, and pauses between them.
    struct Action {
        std::optional<user::InputEvent> input;
        DWORD pause = 0;
    };

    bool Execute(const std::string& line, std::string* error);
    void RunActions(DWORD now);
    void Fail(int lineNumber, const std::string& message);

    static std::string Describe(const Line& line);

    std::deque<Line> lines_;
    std::vector<std::string> replaced_;  // lines a later Load dropped before they ran
    std::deque<Action> actions_;
    std::optional<DWORD> waitUntil_;
    bool exitOnError_ = false;
    int nextNumber_ = 1;
    int status_ = 0;
    std::string error_;
};

// The commands' vocabulary (script.cpp, scriptcommands.cpp).
bool ParseKey(const std::string& name, std::vector<UINT>* modifiers, UINT* key);
// The n-th (1-based) visible thing showing exactly `text`, in reading order;
// false when there is none.
bool FindVisibleText(const std::u16string& text, int n, POINT* centre);
std::string WindowTree();
bool WriteScreenshot(const std::string& path);

}  // namespace qev::display
