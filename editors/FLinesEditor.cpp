#include "editors/FLinesEditor.h"

#include <algorithm>
#include <cstring>

#include <sipapi.h>

#include "app/AppValues.h"
#include "app/WaitCursor.h"
#include "editors/EditLines.h"
#include "resources/EditorDialogs.h"

namespace {

constexpr LONG kFontHeight = -12;
constexpr LONG kFontWeight = FW_NORMAL;
// Design pixels kept between the data field and the raised input panel,
// and the least height the field keeps whatever the panel covers.
constexpr int kPanelGap = 2;
constexpr int kLeastFieldHeight = 16;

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

    UpdateWindow(hwnd);
    BeginWaitCursor();
    SetWindowTextW(dataEdit, u"");
    if (m_pData && m_pcbSize)
        Fill(dataEdit, m_pData, std::min(*m_pcbSize, m_cbCapacity));
    // Only the user's changes count as a modification, not the filling;
    // the data is seen from its start, not where the filling ended.
    ::SendMessageW(dataEdit, EM_SETMODIFY, FALSE, 0);
    ::SendMessageW(dataEdit, EM_SETSEL, 0, 0);
    ::SendMessageW(dataEdit, EM_SCROLLCARET, 0, 0);
    EndWaitCursor();
    BOOL result = FValueEditor::OnInitDialog(hwnd, message, wParam, lParam);
    GetWindowRect(dataEdit, &m_dataRect);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&m_dataRect), 2);
    FitDataField(hwnd);
    return result;
}

BOOL FLinesEditor::OnSettingChange(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam != SPI_SETSIPINFO)
        return FALSE;
    FitDataField(hwnd);
    return TRUE;
}

void FLinesEditor::FitDataField(HWND hwnd)
{
    RECT field = m_dataRect;
    SIPINFO sip{};
    sip.cbSize = sizeof sip;
    if (SipGetInfo(&sip) && (sip.fdwFlags & SIPF_ON)) {
        POINT panelTop{sip.rcSipRect.left, sip.rcSipRect.top};
        ScreenToClient(hwnd, &panelTop);
        LONG above = panelTop.y - ScaleY(kPanelGap);
        field.bottom = std::max(field.top + ScaleY(kLeastFieldHeight), std::min(field.bottom, above));
    }
    HWND edit = GetDlgItem(hwnd, IDC_VALUE_DATA);
    MoveWindow(edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
    // The caret stays in sight in the smaller field.
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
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
