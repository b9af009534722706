/*
 * Runs a dialog over a caller's byte buffer, with the text format left to the derived class. Run
 * stores the buffer, its size and its capacity; opening the dialog calls Fill, and saving calls
 * Parse and copies the result back if it fits. The edit's modify flag links the two: it is cleared
 * after filling, and while it stays clear, saving leaves the data untouched.
 */
#include "editors/FLinesEditor.h"

#include <algorithm>
#include <cstring>

#include "app/WaitCursor.h"
#include "editors/EditLines.h"
#include "resources/EditorDialogs.h"

namespace {

constexpr LONG kFontHeight = -12;
constexpr LONG kFontWeight = FW_NORMAL;

}  // namespace

FLinesEditor::FLinesEditor()
{
    m_font.Create(kFontHeight, kFontWeight, 0, nullptr);
}

FLinesEditor::~FLinesEditor() = default;

INT_PTR FLinesEditor::Run(HWND parent, const WCHAR* stem, const WCHAR* name, void* data, DWORD* size,
                          DWORD capacity)
{
    m_pData = static_cast<BYTE*>(data);
    m_pcbSize = size;
    m_cbCapacity = capacity;
    return FValueEditor::Run(parent, stem, name);
}

BOOL FLinesEditor::OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND nameEdit = GetDlgItem(hwnd, IDC_VALUE_NAME);
    HWND dataEdit = GetDlgItem(hwnd, IDC_VALUE_DATA);
    ::SendMessageW(nameEdit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Font()), TRUE);
    ::SendMessageW(dataEdit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Font()), TRUE);
    ShowName(hwnd);

    // Any painting due is done before the filling, which holds up messages until it ends.
    UpdateWindow(hwnd);
    BeginWaitCursor();
    SetWindowTextW(dataEdit, u"");
    // A size beyond the capacity is cut down, so Fill is not sent past the buffer's end.
    if (m_pData && m_pcbSize)
        Fill(dataEdit, m_pData, std::min(*m_pcbSize, m_cbCapacity));
    // Only the user's changes count as a modification, not the filling;
    // the data is seen from its start, not where the filling ended.
    ::SendMessageW(dataEdit, EM_SETMODIFY, FALSE, 0);
    ::SendMessageW(dataEdit, EM_SETSEL, 0, 0);
    ::SendMessageW(dataEdit, EM_SCROLLCARET, 0, 0);
    EndWaitCursor();
    return FValueEditor::OnInitDialog(hwnd, message, wParam, lParam);
}

bool FLinesEditor::SaveData(HWND hwnd)
{
    HWND edit = GetDlgItem(hwnd, IDC_VALUE_DATA);
    if (!m_pData || !m_pcbSize || !::SendMessageW(edit, EM_GETMODIFY, 0, 0))
        return true;
    // The text is parsed aside first, so that refused text leaves the
    // data as it was.
    std::vector<BYTE> parsed;
    if (!Parse(hwnd, edit, &parsed))
        return false;
    // Checked before the copy, so data that is too long changes neither the buffer nor its size.
    if (parsed.size() > m_cbCapacity) {
        RefuseTooLong(hwnd, m_cbCapacity);
        return false;
    }
    // An empty result is valid and sets the size to 0; the copy is skipped, as an empty vector's
    // data() may be null.
    if (!parsed.empty())
        std::memcpy(m_pData, parsed.data(), parsed.size());
    *m_pcbSize = DWORD(parsed.size());
    return true;
}
