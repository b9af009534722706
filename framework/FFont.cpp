/*
 * Builds a logical font description and replaces the held font with one made from it.
 */
#include "framework/FFont.h"

#include <cstring>

BOOL FFont::Create(LONG height, LONG weight, BYTE pitchAndFamily, const WCHAR* faceName)
{
    LOGFONTW log;
    std::memset(&log, 0, sizeof(log));
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfPitchAndFamily = pitchAndFamily;
    // Copies at most 31 characters; the cleared structure supplies the terminating zero.
    if (faceName)
        wcsncpy(log.lfFaceName, faceName, LF_FACESIZE - 1);
    if (m_bOwned && m_hObject)
        DeleteObject(m_hObject);
    m_hObject = CreateFontIndirectW(&log);
    m_bOwned = m_hObject != nullptr;
    return m_bOwned;
}
