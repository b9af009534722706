// The device itself, as its entry point and the tests see it: where it
// keeps its state, starting and stopping it, and the seams through which a
// test answers what the device would ask its user. Program code never
// includes this header.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace qev::device {

struct Options {
    std::string deviceDir;   // the device folder holding registry.db; empty: QEV_DEVICE_DIR, else the XDG default
    std::string runtimeDir;  // the private folder of mutexes and sockets; empty: XDG_RUNTIME_DIR or a folder under /tmp
    std::string locale;      // the language as a locale name ("ja_JP.UTF-8"); empty: LC_ALL, LC_MESSAGES, LANG
    // Where the system queries read the host (memory, mounts, batteries);
    // tests and the README's pictures point them at fixture folders laid
    // out like the host's.
    std::string procDir;  // the host's /proc; empty: QEV_DEVICE_PROC, else /proc
    std::string sysDir;   // the host's /sys; empty: QEV_DEVICE_SYS, else /sys
    // A file of fixed volume sizes, one "TOTAL FREE AVAILABLE FOLDER" line
    // (bytes, the folder to the end of the line) a volume, that the store and free-space queries answer from
    // for those folders; empty: QEV_DEVICE_VOLUMES, else the host's volumes.
    std::string volumes;
    // The folders that are storage cards, "DIR:DIR"; empty: QEV_DEVICE_CARDS,
    // else the file systems mounted below /media, /run/media and /mnt.
    std::string cards;
    // The debugging trace on standard error, as QEV_DEBUG names it
    // ("+msg,+reg,+script"); empty: QEV_DEBUG.
    std::string trace;
};

// Starts the device's services with the given options; a device already
// running is stopped first. Platform calls made before Start start the
// device with default options.
void Start(const Options& options = {});

// Commits pending registry writes and releases everything the device holds.
// It may also be called from an exit handler: the platform's tables of
// windows, controls, menus and objects are never destroyed, so they are
// still there when the handler runs after the static destructors.
void Stop();

// The options in force, with the defaults filled in.
const Options& Current();

// Called whenever the program waits for input: commits what the registry
// has pending, among other idle work.
void Idle();

// A text of the host (an argument, a file name: UTF-8 or any bytes) as the
// device spells it, each byte that is no UTF-8 a lone surrogate, and back:
// what a tool beside the device hands the device's API, and what it gets.
std::u16string FromHostText(std::string_view text);
std::string ToHostText(std::u16string_view text);

// The arguments of a command line as CreateProcessW hands them to the
// program it starts: blanks (spaces, tabs) part them outside double
// quotes, the quotes themselves are removed, "" inside quotes stands for
// one quote, and backslashes are literal except before a quote, where 2n
// of them give n and 2n+1 give n and a literal quote.
std::vector<std::u16string> SplitArguments(std::u16string_view commandLine);

// One message box as the device would show it.
struct MessageBoxRequest {
    HWND owner;
    std::u16string text;
    std::u16string caption;
    UINT type;  // MB_ flags
};

// Replaces how message boxes are shown; the handler returns the button
// pressed (IDOK, IDYES, ...). An empty handler restores the device's own.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace qev::device
