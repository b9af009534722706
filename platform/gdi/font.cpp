// Fonts through fontconfig and FreeType: DejaVu for Latin text, VL Gothic
// for Japanese, any installed face as the last resort for a character.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include "gdi/font.h"
#include "gdi/gdi.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few bytes while it parses its configuration, once per
// process; the leak checker is told so rather than failing every test
// that shows text.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif

namespace qev::gdi {

namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
// 8 * 96 / 72 is 10.67, rounded to 11.
constexpr int kDefaultCharHeight = 11;  // 8 points at 96 dpi
// Weights from 600 up are drawn bold and those below it regular; no other weights are told apart.
constexpr int kBoldWeight = FW_SEMIBOLD;

// Started on first use and kept for the life of the process. A failure is remembered as null, so
// the message appears once and OpenMember then opens nothing.
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0)
            std::fprintf(stderr, "qev: FreeType could not start; text will not show\n");
        return created;
    }();
    return library;
}

struct FontFile {
    std::string path;
    // The face's place within a file that holds several, such as a TrueType collection.
    int index = 0;
    bool bold = false;    // the file itself is bold
    bool italic = false;  // the file itself is slanted
};

// Asks fontconfig for the best file for a pattern; empty path if none.
FontFile Match(FcPattern* pattern)
{
    // Takes over the pattern and destroys it, so callers must not use it afterwards. Both
    // substitutions have to come before FcFontMatch, which expects a completed pattern.
    FontFile file;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return file;
    FcChar8* path = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // Copied, because the string belongs to the match, which is destroyed below.
        file.path = reinterpret_cast<const char*>(path);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        file.index = index;
        // Fontconfig answers a bold request for a face without a bold file
        // with the face, the weight asked for and "embolden": the strokes
        // are then the renderer's to thicken.
        FcBool embolden = FcFalse;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        file.bold = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
        file.italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return file;
}

// The caller owns the result, normally by handing it to Match. Scalable faces are asked for
// because any pixel size may be wanted.
FcPattern* StylePattern(bool bold, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

// Fontconfig answers with its closest face when the family is not installed, so the file may
// belong to another one. An empty answer is cached as well. The map is never destroyed, and its
// entries do not move, so the reference stays good.
const FontFile& FamilyFile(const char* family, bool bold, bool italic)
{
    static auto& cache = *new std::map<std::tuple<std::string, bool, bool>, FontFile>;
    auto key = std::make_tuple(std::string(family), bold, italic);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    FcPattern* pattern = StylePattern(bold, italic);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    return cache.emplace(key, Match(pattern)).first->second;
}

// Any installed face that has the character, for text beyond both families.
const FontFile& CoveringFile(char32_t c, bool bold, bool italic)
{
    static std::map<std::tuple<char32_t, bool, bool>, FontFile> cache;
    auto key = std::make_tuple(c, bold, italic);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    FcPattern* pattern = StylePattern(bold, italic);
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, c);
    // The pattern keeps its own reference to the set, so ours can be released at once.
    FcPatternAddCharSet(pattern, FC_CHARSET, set);
    FcCharSetDestroy(set);
    // The best match may still lack the character; MemberFor checks before it uses the face.
    FontFile file = Match(pattern);
    return cache.emplace(key, file).first->second;
}

}  // namespace

// One opened face and the styles that have to be imitated on it. It owns the FT_Face and closes it
// when it goes.
struct FontFace::Member {
    FT_Face face = nullptr;
    bool emboldened = false;  // bold asked of a face that is not
    bool slanted = false;     // italic asked of a face that is not
    ~Member()
    {
        if (face)
            FT_Done_Face(face);
    }
};

namespace {

std::unique_ptr<FontFace::Member> OpenMember(const FontFile& file, int pixelSize, bool bold, bool italic)
{
    if (file.path.empty() || !Library())
        return nullptr;
    auto member = std::make_unique<FontFace::Member>();
    if (FT_New_Face(Library(), file.path.c_str(), file.index, &member->face) != 0) {
        member->face = nullptr;
        return nullptr;
    }
    FT_Set_Pixel_Sizes(member->face, 0, static_cast<FT_UInt>(pixelSize));
    // Style is imitated only where the file does not bring it; thickening a file that is already
    // bold would make it bold twice.
    member->emboldened = bold && !file.bold;
    member->slanted = italic && !file.italic;
    return member;
}

// FreeType counts in 64ths of a pixel: 100 is 1.56 pixels and gives 132 >> 6 = 2, while 95 gives
// 127 >> 6 = 1.
int Round26(FT_Pos value)
{
    return static_cast<int>((value + 32) >> 6);
}

}  // namespace

FontFace::FontFace(int size, int w, bool it, bool fixed)
    : pixelSize(std::clamp(size, kMinPixelSize, kMaxPixelSize)), weight(w), italic(it), fixedPitch(fixed)
{
    bool bold = weight >= kBoldWeight;
    const char* latin = fixedPitch ? "DejaVu Sans Mono" : "DejaVu Sans";
    const char* japanese = fixedPitch ? "VL Gothic" : "VL PGothic";
    // The order decides which face draws a character both families have: the Latin one comes first
    // and also supplies the metrics below.
    for (const char* family : {latin, japanese})
        if (auto member = OpenMember(FamilyFile(family, bold, italic), pixelSize, bold, italic))
            members_.push_back(std::move(member));
    // With no face at all the metrics are made up from the size, so that text still takes up room:
    // size 11 gives height 11 and width 5.
    if (members_.empty()) {
        ascent = pixelSize;
        height = pixelSize;
        aveCharWidth = maxCharWidth = std::max(1, pixelSize / 2);
        return;
    }
    FT_Face primary = members_.front()->face;
    const FT_Size_Metrics& m = primary->size->metrics;
    // Rounded up so that no part of a row is cut off. FreeType's descender is negative below the
    // baseline, hence the sign change. An ascender of 650 and a descender of -150 give 11 and 3, a
    // height of 14.
    ascent = static_cast<int>((m.ascender + 63) >> 6);
    descent = static_cast<int>((-m.descender + 63) >> 6);
    height = ascent + descent;
    // This value and the two below are in font units; the scale turns them into 64ths of a pixel.
    // Each is kept at 1 or more.
    maxCharWidth = std::max(1, Round26(FT_MulFix(primary->max_advance_width, m.x_scale)));
    underlinePosition = std::max(1, Round26(FT_MulFix(-primary->underline_position, m.y_scale)));
    lineThickness = std::max(1, Round26(FT_MulFix(primary->underline_thickness, m.y_scale)));
    // The width of the letter x, as the documented average width.
    aveCharWidth = std::max(1, Advance(U'x'));
}

// Defined here because destroying the members needs the complete Member type.
FontFace::~FontFace() = default;

// Looks through the open faces in order, then asks fontconfig once for a face that covers the
// character. Null comes back only when no face is open at all.
FontFace::Member* FontFace::MemberFor(char32_t c, unsigned* glyphIndex)
{
    for (auto& member : members_)
        if ((*glyphIndex = FT_Get_Char_Index(member->face, c)) != 0)
            return member.get();
    auto known = extraMembers_.find(c);
    if (known == extraMembers_.end()) {
        Member* found = nullptr;
        bool bold = weight >= kBoldWeight;
        if (auto member = OpenMember(CoveringFile(c, bold, italic), pixelSize, bold, italic);
            member && FT_Get_Char_Index(member->face, c) != 0) {
            found = member.get();
            // The new face joins the others, so later characters it covers are found by the loop
            // above without another search. The pointer stays good when the list grows, since the
            // list holds only owning pointers.
            members_.push_back(std::move(member));
        }
        // A miss is stored as null, so an uncovered character does not go back to fontconfig each
        // time.
        known = extraMembers_.emplace(c, found).first;
    }
    if (known->second) {
        *glyphIndex = FT_Get_Char_Index(known->second->face, c);
        return known->second;
    }
    // No face has it: the primary face's missing-glyph box.
    *glyphIndex = 0;
    return members_.empty() ? nullptr : members_.front().get();
}

Glyph FontFace::Render(char32_t c)
{
    Glyph glyph;
    if (c < 0x20 || c == 0x7F)
        return glyph;  // control characters take no room
    unsigned index = 0;
    Member* member = MemberFor(c, &index);
    // Embedded bitmaps are refused because thickening, slanting and rendering below work on an
    // outline.
    if (!member || FT_Load_Glyph(member->face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
        return glyph;
    FT_GlyphSlot slot = member->face->glyph;
    if (member->emboldened)
        FT_GlyphSlot_Embolden(slot);
    if (member->slanted)
        FT_GlyphSlot_Oblique(slot);
    // Read after the emboldening, which widens the advance, and before rendering, so a glyph that
    // cannot be drawn still moves the pen.
    glyph.advance = Round26(slot->advance.x);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // Coverage is packed with one byte a pixel and no padding. FreeType's rows lie pitch bytes
    // apart, which can be more than the width, so they are copied one by one.
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y)
        std::memcpy(glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width,
                    bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, glyph.width);
    return glyph;
}

// Each character is rendered once for each face. ASCII goes by direct index, the rest through the
// map.
const Glyph& FontFace::GlyphOf(char32_t c)
{
    if (c < 128) {
        if (!asciiReady_[c]) {
            ascii_[c] = Render(c);
            asciiReady_[c] = true;
        }
        return ascii_[c];
    }
    auto found = glyphs_.find(c);
    if (found == glyphs_.end())
        found = glyphs_.emplace(c, Render(c)).first;
    return found->second;
}

namespace {

bool IsFixedPitchFace(const WCHAR* name)
{
    static const char16_t* const kFixed[] = {u"courier", u"courier new", u"ms gothic", u"ｍｓ ゴシック",
                                             u"terminal", u"fixedsys", u"lucida console", u"consolas"};
    std::u16string lower;
    // The bound matters because a name that fills the whole array may have no terminating zero.
    for (int i = 0; i < LF_FACESIZE && name[i]; ++i)
        lower += (name[i] >= u'A' && name[i] <= u'Z') ? char16_t(name[i] + 32) : name[i];
    return std::any_of(std::begin(kFixed), std::end(kFixed), [&](const char16_t* f) { return lower == f; });
}

// A positive lfHeight is the cell height; the em is the share of it the
// primary face's ascent and descent leave.
int CellToEm(int cellHeight, bool fixedPitch)
{
    static auto& known = *new std::map<std::pair<int, bool>, int>;
    auto found = known.find({cellHeight, fixedPitch});
    if (found != known.end())
        return found->second;
    // A face is opened with the cell height as its em just to measure it. If a cell of 20 yields a
    // face 24 high, the em is 20 * 20 / 24 = 16.67, rounded to 17. The answer is kept for each
    // height and pitch.
    FontFace probe(cellHeight, FW_NORMAL, false, fixedPitch);
    int em = probe.height <= 0 ? cellHeight
                               : std::max(1, static_cast<int>(std::lround(double(cellHeight) * cellHeight / probe.height)));
    known.emplace(std::make_pair(cellHeight, fixedPitch), em);
    return em;
}

}  // namespace

LONG DefaultFontHeight()
{
    // Negative, because LOGFONT takes a negative height as the em size and a positive one as the
    // cell height.
    return -static_cast<LONG>(Scaled(kDefaultCharHeight));
}

std::shared_ptr<FontFace> RealiseFont(const LOGFONTW& log)
{
    static auto& cache = *new std::map<std::tuple<int, bool, bool, bool>, std::shared_ptr<FontFace>>;
    // The low two bits of lfPitchAndFamily hold the pitch.
    bool fixedPitch = (log.lfPitchAndFamily & 3) == FIXED_PITCH || IsFixedPitchFace(log.lfFaceName);
    LONG height = log.lfHeight == 0 ? DefaultFontHeight() : log.lfHeight;
    // The limit is tested before the sign is changed, so even the smallest LONG is never negated.
    // -11 gives an em of 11, -2000 gives 512, and 20 goes through CellToEm.
    int em = height < 0 ? (height < -kMaxPixelSize ? kMaxPixelSize : static_cast<int>(-height))
                        : CellToEm(static_cast<int>(std::min<LONG>(height, kMaxPixelSize)), fixedPitch);
    bool bold = log.lfWeight >= kBoldWeight;
    bool italic = log.lfItalic != 0;
    // The face name counts only through the pitch, so two proportional fonts of equal size and
    // style share one face and its rendered glyphs.
    auto key = std::make_tuple(em, bold, italic, fixedPitch);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    auto face = std::make_shared<FontFace>(em, bold ? FW_BOLD : FW_NORMAL, italic, fixedPitch);
    cache.emplace(key, face);
    return face;
}

// Both lists run in parallel: units says how many UTF-16 units each point took, so its sum is the
// length of the text. It may be null.
void DecodeUtf16(std::u16string_view text, std::vector<char32_t>* points, std::vector<int>* units)
{
    points->clear();
    if (units)
        units->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        char32_t c = u;
        int taken = 1;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            taken = 2;
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // Half of a pair on its own becomes the replacement character and takes one unit, so
            // positions in the text still add up.
            c = 0xFFFD;
        }
        points->push_back(c);
        if (units)
            units->push_back(taken);
    }
}

}  // namespace qev::gdi
