/*
 * Gives the tests a freshly started device with the program's resources registered, runs the modal
 * Options sheet from a queued script, and renders the registry association as comparable lines.
 * StartProgram can be called again within a test to switch language. AssociationKeys reads what is
 * in the registry and AssociationFor builds what should be there, so a test compares the two
 * directly.
 */
#include "OptionsSupport.h"

#include <sstream>

#include <qev/script.h>

#include "TestDialogs.h"
#include "app/AppValues.h"
#include "options/FOptionsSheet.h"
#include "resources/Icons.h"
#include "resources/OptionsPages.h"

namespace qev::test {

void OptionsTest::SetUp()
{
    UseHeadlessScreen();
    DeviceTest::SetUp();
    StartProgram(false);
}

void OptionsTest::StartProgram(bool japanese, const std::string& procDir)
{
    device::Options options;
    options.locale = japanese ? "ja_JP.UTF-8" : "C";
    options.procDir = procDir;
    StartDevice(options);
    StartTestProgram(japanese);
    RegisterIcons(AppInstance);
    RegisterOptionsPages(AppInstance);
}

INT_PTR OptionsTest::RunOptions(HWND owner, const std::string& script, std::function<void()> first)
{
    // The steps are queued before OptionsCommand because that call returns only once the sheet has
    // closed; a step added afterwards would come too late.
    device::SetScript("");
    if (first)
        device::AddScriptStep(first);
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        device::AddScriptStep(Do(line));
    return OptionsCommand(owner);
}

Lines AssociationKeys()
{
    Lines lines;
    for (const char* top : {".reg", "regfile"}) {
        std::u16string key = U16(top);
        HKEY probe = nullptr;
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_ALL_ACCESS, &probe) != ERROR_SUCCESS)
            continue;
        RegCloseKey(probe);
        lines.push_back(top);
        // A dumped line that starts with '|' is a value of the top key itself and is appended
        // directly, giving ".reg||sz|regfile"; a subkey line needs the separator, giving
        // "regfile\DefaultIcon".
        for (const std::string& line : DumpTree(HKEY_CLASSES_ROOT, key))
            lines.push_back(std::string(top) + (line[0] == '|' ? "" : "\\") + line);
    }
    return lines;
}

Lines AssociationFor(const std::string& programPath)
{
    // For "/a b/qev" the command becomes "/a b/qev" in quotes followed by "%1", while the icon
    // entry keeps the bare path.
    bool spaces = programPath.find(' ') != std::string::npos;
    std::string command = spaces ? "\"" + programPath + "\"" : programPath;
    return {
        ".reg",
        ".reg||sz|regfile",
        "regfile",
        "regfile||sz|Registry File",
        "regfile\\DefaultIcon",
        "regfile\\DefaultIcon||sz|" + programPath + ",-101",
        "regfile\\Shell",
        "regfile\\Shell\\Open",
        "regfile\\Shell\\Open\\Command",
        "regfile\\Shell\\Open\\Command||sz|" + command + " \"%1\"",
    };
}

std::string ProgramPath()
{
    WCHAR path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return U8(std::u16string(path, length));
}

}  // namespace qev::test
