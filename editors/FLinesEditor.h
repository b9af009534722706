// What the binary and the multi-string editor share: the value's name, its
// data and size, a multi-line data edit in the editors' own font, filled
// under the wait cursor, and parsed back on OK only when the user changed
// the text.
#pragma once

#include <vector>

#include <windows.h>

#include "editors/FValueEditor.h"
#include "framework/FFont.h"

class FLinesEditor : public FValueEditor {
public:
    FLinesEditor();
    ~FLinesEditor() override;

    BOOL OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The input panel went up or down: the data field keeps clear of it.
    BOOL OnSettingChange(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Stores the arguments and runs the template of the stem in the
    // language of the user interface: 1 for OK, 2 for Cancel. The data
    // buffer holds capacity bytes; *size is the data's length in bytes.
    INT_PTR Run(HWND parent, const WCHAR* stem, const WCHAR* name, void* data, DWORD* size, DWORD capacity);

    // Writes the data into the empty data edit.
    virtual void Fill(HWND edit, const BYTE* data, DWORD size) = 0;
    // The data the edit's text stands for; false, after telling the user
    // why, when the text cannot be read as data.
    virtual bool Parse(HWND dialog, HWND edit, std::vector<BYTE>* data) = 0;

    // The changed text parsed back into the data and its size; false
    // when it cannot be.
    bool SaveData(HWND hwnd) override;

private:
    // Ends the data field above the raised input panel, or where the
    // template puts it when the panel is down.
    void FitDataField(HWND hwnd);

    BYTE* m_pData = nullptr;           // the data buffer, in and out
    DWORD* m_pcbSize = nullptr;        // the data's length in bytes, in and out
    DWORD m_cbCapacity = 0;            // the bytes the data buffer holds
    FFont m_font;                      // the font of both edits
    RECT m_dataRect{};                 // the data field as laid out, dialog client coordinates
};
