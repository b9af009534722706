// A menu handle held by an object, with the flag that says whether the
// object destroys the menu with itself.
#pragma once

#include <windows.h>

#include "app/FObject.h"

class FMenu : public FObject {
public:
    FMenu() = default;
    ~FMenu() override;
    FMenu(const FMenu&) = delete;
    FMenu& operator=(const FMenu&) = delete;

    HMENU Handle() const { return m_hMenu; }
    // Holds a menu someone else owns (the shell's menu bar's).
    void SetHandle(HMENU menu);

    DWORD CheckMenuItem(UINT id, UINT check) const;
    DWORD EnableMenuItem(UINT id, UINT enable) const;

private:
    HMENU m_hMenu = nullptr;
    BOOL m_bOwned = FALSE;
};
