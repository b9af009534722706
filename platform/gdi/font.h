// Realised fonts: FreeType faces found through fontconfig at one pixel
// size and weight, with per-character fallback and a glyph cache.
// Internal to platform/gdi.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <windows.h>

namespace qev::gdi {

struct Glyph {
    int left = 0;     // from the pen position to the coverage map's left edge
    int top = 0;      // from the baseline up to the coverage map's top edge
    int width = 0;
    int height = 0;
    int advance = 0;  // whole pixels
    std::vector<std::uint8_t> coverage;  // width × height, 0..255
};

class FontFace {
public:
    struct Member;  // one FreeType face of the fallback chain

    FontFace(int pixelSize, int weight, bool italic, bool fixedPitch);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const Glyph& GlyphOf(char32_t c);
    int Advance(char32_t c) { return GlyphOf(c).advance; }

    int pixelSize;  // the em height
    int weight;
    bool italic;
    bool fixedPitch;
    int ascent = 0;
    int descent = 0;
    int height = 0;  // ascent + descent: one line
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlinePosition = 1;  // pixels below the baseline
    int lineThickness = 1;

private:
    Glyph Render(char32_t c);
    Member* MemberFor(char32_t c, unsigned* glyphIndex);

    std::vector<std::unique_ptr<Member>> members_;
    std::unordered_map<char32_t, Member*> extraMembers_;  // fallback found by fontconfig per character
    Glyph ascii_[128];
    bool asciiReady_[128] = {};
    std::unordered_map<char32_t, Glyph> glyphs_;
};

// The realised font for a logical font at the screen's resolution; the
// same record serves every font with the same size, weight and style.
std::shared_ptr<FontFace> RealiseFont(const LOGFONTW& log);

// The character height of the device's own text (8 points at the screen's
// resolution), as a negative lfHeight.
LONG DefaultFontHeight();

// UTF-16 to code points; an unpaired surrogate becomes U+FFFD. `units`
// receives, for every code point, how many UTF-16 units it took.
void DecodeUtf16(std::u16string_view text, std::vector<char32_t>* points, std::vector<int>* units = nullptr);

}  // namespace qev::gdi
