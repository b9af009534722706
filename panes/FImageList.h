// An image list held by a pane, with the flag that says whether the pane
// destroys it with itself.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "app/FObject.h"

class FImageList : public FObject {
public:
    FImageList() = default;
    ~FImageList() override;
    FImageList(const FImageList&) = delete;
    FImageList& operator=(const FImageList&) = delete;

    // Makes a new list, owned; whatever the object held is destroyed first.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // Destroys the list when the object owns it and forgets it either way.
    void Destroy();
    // Appends the icon resource loaded at the size; an icon that cannot be
    // loaded is reported with "ICON [%d]" and adds nothing.
    BOOL AddIcon(HINSTANCE module, UINT id, int cx, int cy);

    HIMAGELIST Handle() const { return m_hImageList; }
    BOOL Owned() const { return m_bOwned; }

private:
    HIMAGELIST m_hImageList = nullptr;
    BOOL m_bOwned = FALSE;
};
