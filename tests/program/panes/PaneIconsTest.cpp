// The panes' icons on the screen: each item and row shows its picture left
// of its label, found by the colours only that picture uses.
#include <cstdint>

#include <qev/script.h>

#include "PaneHost.h"
#include "gdi/gdi.h"

namespace qev::test {
namespace {

constexpr std::uint32_t kDeviceScreen = 0x3070B0;  // the handheld's screen
constexpr std::uint32_t kFolder = 0xF0C840;        // a folder's face
constexpr std::uint32_t kTextInk = 0xB01818;       // the letters ab and m
constexpr std::uint32_t kBinaryInk = 0x1840A0;     // the digits 0110

// Pixels of the colour in a window's client rectangle.
int CountColour(HWND window, RECT rect, std::uint32_t colour)
{
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            count += (gdi::Screen().At(origin.x + x, origin.y + y) & 0xFFFFFF) == colour;
    }
    return count;
}

// The part of a tree item's row left of its label: lines, button, icon.
RECT TreeIconArea(HWND tree, HTREEITEM item)
{
    RECT label = ItemLabelRect(tree, item);
    return {0, label.top, label.left, label.bottom};
}

RECT ListIconArea(HWND list, int row)
{
    return RowPartRect(list, row, LVIR_ICON);
}

using PaneIconsTest = PaneTest;

TEST_F(PaneIconsTest, TreeItemsShowTheDeviceAndFolders)
{
    PaneHost host;
    HWND tree = host.Tree().Handle();
    device::PumpMessages();
    HTREEITEM device = TreeView_GetRoot(tree);
    HTREEITEM machine = FindChild(tree, device, "HKEY_LOCAL_MACHINE");
    RECT deviceArea = TreeIconArea(tree, device);
    RECT keyArea = TreeIconArea(tree, machine);
    EXPECT_GT(CountColour(tree, deviceArea, kDeviceScreen), 20);
    EXPECT_EQ(CountColour(tree, deviceArea, kFolder), 0);
    EXPECT_GT(CountColour(tree, keyArea, kFolder), 20);
    EXPECT_EQ(CountColour(tree, keyArea, kDeviceScreen), 0);
}

TEST_F(PaneIconsTest, RowsShowTheirTypesPicture)
{
    const WCHAR text[] = u"text";
    const WCHAR multi[] = u"a\0b\0";
    const DWORD number = 1;
    PutValue(HKEY_CURRENT_USER, u"Icons", u"sz", REG_SZ, text, sizeof text);
    PutValue(HKEY_CURRENT_USER, u"Icons", u"multi", REG_MULTI_SZ, multi, sizeof multi);
    PutValue(HKEY_CURRENT_USER, u"Icons", u"dword", REG_DWORD, &number, sizeof number);
    PaneHost host;
    HWND list = host.List().Handle();
    host.List().SetKey(HKEY_CURRENT_USER, u"Icons");
    device::PumpMessages();
    struct Case {
        int row;
        std::uint32_t shown;
        std::uint32_t absent;
    };
    for (const Case& c : {Case{0, kTextInk, kBinaryInk}, Case{1, kTextInk, kBinaryInk}, Case{2, kBinaryInk, kTextInk}}) {
        SCOPED_TRACE(c.row);
        RECT area = ListIconArea(list, c.row);
        EXPECT_GT(CountColour(list, area, c.shown), 3);
        EXPECT_EQ(CountColour(list, area, c.absent), 0);
    }
    // The letters ab take more ink than the m.
    EXPECT_GT(CountColour(list, ListIconArea(list, 0), kTextInk), CountColour(list, ListIconArea(list, 1), kTextInk));
}

}  // namespace
}  // namespace qev::test
