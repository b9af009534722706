// The Pocket PC's system colours and metrics, sized for the screen's
// resolution.
#include <array>

#include "gdi/paint.h"

namespace qev::gdi {

namespace {

// Answers colour and size queries from fixed tables: colours are looked up by index, and sizes are
// scaled to the screen's resolution on each call. The same colour table serves programs as
// COLORREFs, the drawing code as surface pixels and GetSysColorBrush as cached brushes. Brush
// handles resolve here too, whether they name a real brush or carry a colour index plus one.
constexpr int kColorCount = COLOR_STATICTEXT + 1;

// The position is the colour index, so the order must follow the COLOR_ constants; a missing row
// would shift those after it and leave the last one black.
constexpr std::array<COLORREF, kColorCount> kSysColors = {
    RGB(224, 224, 224),  // COLOR_SCROLLBAR
    RGB(255, 255, 255),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION: the navigation bar
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE: the menu bar and tool bars
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(232, 232, 232),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(255, 255, 255),  // COLOR_STATIC: dialogs and static controls
    RGB(0, 0, 0),        // COLOR_STATICTEXT
};

// Pocket PC sizes at 96 dpi.
constexpr int kIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kScrollBar = 13;
constexpr int kEdge = 2;
constexpr int kDialogFrame = 3;
constexpr int kDragDistance = 4;
constexpr int kDoubleTapDistance = 6;
constexpr int kCursor = 32;

bool IsSysColor(int index)
{
    return index >= 0 && index < kColorCount;
}

}  // namespace

// Swaps red and blue: the caption colour 0x00800000 becomes the pixel 0x00000080. An unknown index
// gives black.
std::uint32_t SysPixel(int index)
{
    return IsSysColor(index) ? PixelOf(kSysColors[index]) : 0;
}

bool BrushPixel(const Brush* brush, std::uint32_t* pixel)
{
    // False means there is nothing to paint, and *pixel is left as it was.
    if (!brush || brush->log.lbStyle == BS_NULL)
        return false;
    *pixel = PixelOf(brush->log.lbColor);
    return true;
}

bool BrushHandlePixel(HBRUSH handle, std::uint32_t* pixel, bool* valid)
{
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    // Small values are colour indices plus one, so 6 means COLOR_WINDOW, index 5, and gives white.
    // Zero is not in this range and falls through to the table lookup, which fails.
    if (value >= 1 && value <= kColorCount) {
        *pixel = SysPixel(static_cast<int>(value) - 1);
        if (valid)
            *valid = true;
        return true;
    }
    const Brush* brush = Get<Brush>(AsObject(handle), Kind::Brush);
    // Separates two cases that both return false: a null brush is valid but paints nothing, while
    // a bad handle is not valid.
    if (valid)
        *valid = brush != nullptr;
    return BrushPixel(brush, pixel);
}

}  // namespace qev::gdi

using namespace qev::gdi;

DWORD GetSysColor(int nIndex)
{
    // An unknown index also gives 0, which cannot be told from black.
    return IsSysColor(nIndex) ? kSysColors[nIndex] : 0;
}

HBRUSH GetSysColorBrush(int nIndex)
{
    // One brush per colour, made when first asked for; repeated calls return the same handle. The
    // array is never freed, so it outlasts other statics.
    static std::array<HBRUSH, kColorCount>& brushes = *new std::array<HBRUSH, kColorCount>{};
    if (!IsSysColor(nIndex))
        return nullptr;
    HBRUSH& brush = brushes[nIndex];
    // The table may have dropped the brush since, so the cached handle is checked and a new brush
    // made if it is gone.
    if (!brush || !Lookup(AsObject(brush))) {
        auto object = std::make_shared<Brush>();
        object->log.lbStyle = BS_SOLID;
        object->log.lbColor = kSysColors[nIndex];
        // Lets a program call DeleteObject on this shared brush: the call succeeds and the brush
        // stays.
        object->stock = true;
        brush = AsHandle<HBRUSH>(Insert(std::move(object)));
    }
    return brush;
}

int GetSystemMetrics(int nIndex)
{
    // Makes sure the screen exists before its size is read. Width and height are real pixels and
    // are not scaled.
    const Surface& screen = Screen();
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return screen.width;
    case SM_CYSCREEN: return screen.height;
    // Only the height loses the navigation bar: with a bar of 26 pixels, 320 leaves 294.
    case SM_CYFULLSCREEN: return screen.height - NavBarHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return Scaled(kScrollBar);
    case SM_CYCAPTION: return NavBarHeight();
    case SM_CYMENU: return MenuBarHeight();
    case SM_CXBORDER:
    case SM_CYBORDER: return Scaled(1);
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return Scaled(kDialogFrame);
    case SM_CXEDGE:
    case SM_CYEDGE: return Scaled(kEdge);
    // Icon spacing equals the icon size, so no gap is included.
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return Scaled(kIcon);
    case SM_CXSMICON:
    case SM_CYSMICON: return Scaled(kSmallIcon);
    case SM_CXCURSOR:
    case SM_CYCURSOR: return Scaled(kCursor);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return Scaled(kDoubleTapDistance);
    case SM_CXDRAG:
    case SM_CYDRAG: return Scaled(kDragDistance);
    // An unsupported metric gives 0 and sets no error.
    default: return 0;
    }
}
