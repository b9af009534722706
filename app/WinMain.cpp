// The program's entry: language, names, single instance, then either the
// command-line import or the user interface.
#include <windows.h>

#include "app/AppValues.h"
#include "app/CommandLineImport.h"
#include "app/Language.h"
#include "app/RunUserInterface.h"
#include "app/SingleInstance.h"
#include "resources/AboutPages.h"
#include "resources/Accelerators.h"
#include "resources/Bitmaps.h"
#include "resources/EditorDialogs.h"
#include "resources/FindDialogs.h"
#include "resources/Icons.h"
#include "resources/MenuBars.h"
#include "resources/Menus.h"
#include "resources/OptionsPages.h"
#include "resources/RegFileDialogs.h"
#include "resources/StringTable.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPWSTR lpCmdLine, int nCmdShow)
{
    AppInstance = hInstance;
    // The device finds the program's resources in the table it registers,
    // where a device would find them in the executable itself.
    RegisterStringTable(hInstance);
    RegisterMenuBars(hInstance);
    RegisterBitmaps(hInstance);
    RegisterMenus(hInstance);
    RegisterAccelerators(hInstance);
    RegisterIcons(hInstance);
    RegisterEditorDialogs(hInstance);
    RegisterOptionsPages(hInstance);
    RegisterRegFileDialogs(hInstance);
    RegisterFindDialogs(hInstance);
    RegisterAboutPages(hInstance);
    InitLanguage();
    LoadStringW(AppInstance, IDS_APP_NAME, AppName, ARRAYSIZE(AppName));
    LoadStringW(AppInstance, IDS_APP_CLASS_NAME, AppClassName, ARRAYSIZE(AppClassName));

    // A second start only brings the running copy to the front; a file it
    // was given is not imported, and its exit code says so.
    if (ActivateRunningInstance(AppClassName))
        return NamesFile(lpCmdLine) ? FileRefused : 0;

    int result = ProcessCommandLine(lpCmdLine);
    if (result != NoFileNamed)
        return result;
    return RunUserInterface(nCmdShow);
}
