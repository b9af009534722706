// The platform's file-name dialog around its record: the record in the
// device's form with the framework's hook procedure, and the buffer the
// chosen path comes back in.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "framework/FHookDialog.h"

class FFileDialog : public FHookDialog {
public:
    // The record's size on the device, which the platform takes too.
    static constexpr DWORD DeviceRecordSize = 76;
    // Characters of the file name buffer, the terminating zero included.
    static constexpr DWORD FileNameSize = 260;

    // A zeroed record of the device's size whose hook is the framework's
    // (not enabled by any flag, so no hook messages arrive), with an
    // empty file name buffer.
    FFileDialog();
    ~FFileDialog() override;

    // The fields a command sets before the dialog is shown.
    OPENFILENAMEW& Record() { return m_ofn; }
    // The name the Name box starts with, cut to the buffer.
    void SetFileName(const WCHAR* name);
    // The chosen full path once a dialog returned TRUE.
    const WCHAR* FileName() const { return m_szFile; }

    // TRUE when the user chose a file; FALSE for Cancel or a failure.
    BOOL GetOpenFileNameW();
    BOOL GetSaveFileNameW();

private:
    OPENFILENAMEW m_ofn;               // the record handed to the platform
    WCHAR m_szFile[FileNameSize] = {};  // the Name box's start, then the chosen path
};
