// Glyph runs on a DC: measuring and painting one line of text with the
// selected font. Shared by ExtTextOutW and DrawTextW; internal to gdi.
#pragma once

#include <string_view>
#include <vector>

#include "gdi/font.h"
#include "gdi/objects.h"

namespace qev::gdi {

FontFace& FaceOf(Dc& dc);

// The width of a run in pixels.
int RunWidth(FontFace& face, std::u16string_view text);

struct RunStyle {
    const INT* dx = nullptr;        // advances per UTF-16 unit, or the font's own
    const RECT* limit = nullptr;    // surface rectangle the glyphs stay inside, or none
    int underlineFrom = -1;         // UTF-16 index of the first unit to underline (an & prefix)
    int underlineTo = -1;           // one past the last
};

// Paints the run with its cell's top-left at logical (x, y) in the DC's
// text colour (no background); returns the run's width.
int PaintRun(Dc& dc, int x, int y, std::u16string_view text, const RunStyle& style);

void FillMetrics(const Font& font, TEXTMETRICW* metrics);

}  // namespace qev::gdi
