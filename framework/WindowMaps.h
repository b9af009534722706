// The two lists that bind window handles to the program's objects:
// WindowMap for windows of the program's window class, DialogMap for
// dialogs and property pages. New entries go in front and a lookup takes
// the first match, so the most recently bound object wins.
#pragma once

#include <list>

#include <windows.h>

#include "framework/FWindow.h"

class WindowMap {
public:
    static void Insert(FWindow* window);
    static FWindow* Find(HWND hwnd);
    // Removes every entry of the object.
    static void Remove(const FWindow* window);
    static const std::list<FWindow*>& Entries();
};

class DialogMap {
public:
    static void Insert(FWindowHandle* dialog);
    static FWindowHandle* Find(HWND hwnd);
    static void Remove(const FWindowHandle* dialog);
    static const std::list<FWindowHandle*>& Entries();
};
