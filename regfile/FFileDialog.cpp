/*
 * Keeps the platform's record pointed at the object's own buffer, which carries the suggested name
 * in and the chosen path out.
 */
#include "regfile/FFileDialog.h"

#include <cstring>

#include "framework/Procs.h"

FFileDialog::FFileDialog()
{
    std::memset(&m_ofn, 0, sizeof m_ofn);
    m_ofn.lStructSize = DeviceRecordSize;
    m_ofn.lpfnHook = HookProc;
    m_ofn.lpstrFile = m_szFile;
    m_ofn.nMaxFile = FileNameSize;
}

FFileDialog::~FFileDialog() = default;

void FFileDialog::SetFileName(const WCHAR* name)
{
    wcsncpy(m_szFile, name, FileNameSize - 1);
    // wcsncpy adds no terminator to names of 259 characters or more.
    m_szFile[FileNameSize - 1] = 0;
}

BOOL FFileDialog::GetOpenFileNameW()
{
    return ::GetOpenFileNameW(&m_ofn);
}

BOOL FFileDialog::GetSaveFileNameW()
{
    return ::GetSaveFileNameW(&m_ofn);
}
