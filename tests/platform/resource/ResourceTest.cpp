// Resources by numeric id and by name, strings, bitmaps from PNG data, and
// the handles of the lookup functions.
#include <gtest/gtest.h>

#include <qev/resources.h>

#include "TestDevice.h"
#include "qev_resource_fixtures.h"

namespace qev::test {
namespace {

// Registers a small table of resources under an invented module handle and checks what the lookup
// functions hand back. SetUp rebuilds the table before each test, and Bytes runs the chain
// FindResourceW, SizeofResource, LoadResource and LockResource for the tests that want the data
// itself. The string and bitmap tests read the same table through LoadStringW, LoadBitmapW and
// LoadImageW. Results are compared with the registered arrays, so these must stay alive for the
// whole run.
const BYTE kDialog[] = {1, 2, 3, 4, 5};
const BYTE kMenu[] = {9, 8, 7};
const BYTE kOtherMenu[] = {6};
// Begins like a PNG, but zeros stand where the signature has CR, LF, 0x1A and LF, so the data is
// found as a bitmap resource and then fails to decode.
const BYTE kNotPng[] = {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0};

class ResourceTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // Drops what an earlier test registered. Without it the entries for kOther could outlive
        // their test, and the case that expects nothing for that module would fail.
        QevClearResources();
        // Ids repeat across types: 101 is both a menu and a string, 104 both a string and a
        // bitmap. A lookup therefore has to match the type as well as the id.
        const QEV_RESOURCE table[] = {
            {RT_DIALOG, u"DlgEditStr_E", kDialog, sizeof kDialog},
            {RT_MENU, MAKEINTRESOURCEW(101), kMenu, sizeof kMenu},
            QEV_STRING(100, u"Qev Registry Editor"),
            QEV_STRING(101, u"Qev"),
            QEV_STRING(104, u"空きﾒﾓﾘ"),
            {RT_STRING, MAKEINTRESOURCEW(105), u"", 0},
            {RT_BITMAP, MAKEINTRESOURCEW(103), qev_resource_fixtures_strip_png, qev_resource_fixtures_strip_png_size},
            {RT_BITMAP, MAKEINTRESOURCEW(104), kNotPng, sizeof kNotPng},
        };
        QevRegisterResources(kModule, table, ARRAYSIZE(table));
    }

    // On a failed lookup it returns null and leaves *size alone, so callers set the size to 0
    // beforehand.
    static const BYTE* Bytes(HMODULE module, LPCWSTR name, LPCWSTR type, DWORD* size)
    {
        HRSRC found = FindResourceW(module, name, type);
        if (!found)
            return nullptr;
        *size = SizeofResource(module, found);
        return static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    }

    // Module handles serve here only as keys; nothing is loaded at these addresses. kModule is
    // registered first, which makes it the module that a null handle stands for.
    HINSTANCE const kModule = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
    HINSTANCE const kOther = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x500000));
};

TEST_F(ResourceTest, FoundByIdByNameWithoutRegardToCaseAndByNumberText)
{
    // The text forms "#101" and "#4" name the same things as the numbers: id 101 and RT_MENU,
    // whose value is 4.
    struct {
        const char* what;
        HMODULE module;
        LPCWSTR name, type;
        const BYTE* data;
        DWORD size;
    } const cases[] = {
        {"name as registered", kModule, u"DlgEditStr_E", RT_DIALOG, kDialog, sizeof kDialog},
        {"name in other case", kModule, u"DLGEDITSTR_e", RT_DIALOG, kDialog, sizeof kDialog},
        {"numeric id", kModule, MAKEINTRESOURCEW(101), RT_MENU, kMenu, sizeof kMenu},
        {"id as #text", kModule, u"#101", RT_MENU, kMenu, sizeof kMenu},
        {"type as #text", kModule, MAKEINTRESOURCEW(101), u"#4", kMenu, sizeof kMenu},
        {"null module is the program's", nullptr, MAKEINTRESOURCEW(101), RT_MENU, kMenu, sizeof kMenu},
    };
    for (const auto& c : cases) {
        DWORD size = 0;
        // Both sides are BYTE pointers, so this compares addresses and not contents: the lookup
        // must return the registered array itself.
        EXPECT_EQ(Bytes(c.module, c.name, c.type, &size), c.data) << c.what;
        EXPECT_EQ(size, c.size) << c.what;
    }
}

TEST_F(ResourceTest, MissingResourcesSayWhatIsMissing)
{
    // Each row fails at a different stage. The table has menus but no 102, no accelerators at all,
    // and nothing under kOther. Without the leading # the text "101" is an ordinary name and does
    // not match the numeric id.
    struct {
        const char* what;
        HMODULE module;
        LPCWSTR name, type;
        DWORD error;
    } const cases[] = {
        {"unknown name", kModule, MAKEINTRESOURCEW(102), RT_MENU, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown type", kModule, MAKEINTRESOURCEW(101), RT_ACCELERATOR, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"id is not a name", kModule, u"101", RT_MENU, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"another module", kOther, MAKEINTRESOURCEW(101), RT_MENU, ERROR_RESOURCE_DATA_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // Clears the code left by the previous case, which could otherwise pass for this one's.
        SetLastError(0);
        EXPECT_EQ(FindResourceW(c.module, c.name, c.type), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

TEST_F(ResourceTest, RegisteringAgainReplacesAndModulesStaySeparate)
{
    const QEV_RESOURCE replacement[] = {{RT_MENU, MAKEINTRESOURCEW(101), kOtherMenu, sizeof kOtherMenu}};
    QevRegisterResources(kModule, replacement, 1);
    const QEV_RESOURCE other[] = {{RT_MENU, MAKEINTRESOURCEW(101), kMenu, sizeof kMenu}};
    // The same type and id now exist under both modules with different data, so each lookup below
    // shows which module it was answered from.
    QevRegisterResources(kOther, other, 1);
    DWORD size = 0;
    EXPECT_EQ(Bytes(kModule, MAKEINTRESOURCEW(101), RT_MENU, &size), kOtherMenu);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(Bytes(kOther, MAKEINTRESOURCEW(101), RT_MENU, &size), kMenu);
    EXPECT_EQ(Bytes(nullptr, MAKEINTRESOURCEW(101), RT_MENU, &size), kOtherMenu);  // the first module
    // A handle found in one module is not the other module's.
    HRSRC mine = FindResourceW(kModule, MAKEINTRESOURCEW(101), RT_MENU);
    EXPECT_EQ(LoadResource(kOther, mine), nullptr);
}

TEST_F(ResourceTest, LookupHandlesThatWereNeverHandedOutFail)
{
    // A value no FindResourceW call returned. It has to be refused with an error code, not
    // followed as a pointer.
    HRSRC madeUp = reinterpret_cast<HRSRC>(static_cast<std::uintptr_t>(0x52FFFFFF));
    SetLastError(0);
    EXPECT_EQ(SizeofResource(kModule, madeUp), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LoadResource(kModule, nullptr), nullptr);
    EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(0x1234))), nullptr);
    // An HRSRC is not the HGLOBAL LoadResource gives.
    HRSRC found = FindResourceW(kModule, MAKEINTRESOURCEW(101), RT_MENU);
    EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(found)), nullptr);
}

TEST_F(ResourceTest, LoadStringCopiesTruncatesOrHandsOutTheText)
{
    WCHAR buffer[32];
    EXPECT_EQ(LoadStringW(kModule, 100, buffer, 32), 19);
    EXPECT_EQ(std::u16string(buffer), u"Qev Registry Editor");
    // The count includes the terminator, so a buffer of 4 takes 3 characters of the 19 and a null.
    // The return value is the number copied, not the full length.
    EXPECT_EQ(LoadStringW(kModule, 100, buffer, 4), 3);
    EXPECT_EQ(std::u16string(buffer), u"Qev");
    EXPECT_EQ(LoadStringW(kModule, 104, buffer, 32), 5);
    EXPECT_EQ(std::u16string(buffer), u"空きﾒﾓﾘ");
    EXPECT_EQ(LoadStringW(nullptr, 101, buffer, 32), 3);  // the program's module
    const WCHAR* text = nullptr;
    // With a count of 0 the buffer argument is really the address of a pointer, which receives the
    // stored text. The text need not end in a null, so the string below is built from the returned
    // length.
    EXPECT_EQ(LoadStringW(kModule, 101, reinterpret_cast<LPWSTR>(&text), 0), 3);
    EXPECT_EQ(std::u16string(text, 3), u"Qev");
    // A marker: a missing string must still leave the buffer empty, which shows only if it held
    // something before.
    buffer[0] = u'x';
    EXPECT_EQ(LoadStringW(kModule, 999, buffer, 32), 0);
    EXPECT_EQ(buffer[0], 0);
    // A registered but empty string gives 0 just like a missing one, so the return value cannot
    // tell them apart.
    EXPECT_EQ(LoadStringW(kModule, 105, buffer, 32), 0);
    EXPECT_EQ(LoadStringW(kModule, 100, nullptr, 32), 0);
}

TEST_F(ResourceTest, BitmapsComeFromPngData)
{
    HBITMAP bitmap = LoadBitmapW(kModule, MAKEINTRESOURCEW(103));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info;
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 8);
    EXPECT_EQ(info.bmBitsPixel, 24);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // strip.png: red, green, blue and grey columns brightening by 25 a row from 40.
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(40, 0, 0));
    // Row 7 of the green column: 40 + 7 * 25 = 215. In the same way row 2 of the grey column is 40
    // + 2 * 25 = 90.
    EXPECT_EQ(GetPixel(memory, 1, 7), RGB(0, 215, 0));
    EXPECT_EQ(GetPixel(memory, 3, 2), RGB(90, 90, 90));
    // The bitmap has to leave the device context before DeleteObject, as GDI does not delete a
    // bitmap that is still selected.
    SelectObject(memory, old);
    DeleteDC(memory);
    EXPECT_TRUE(DeleteObject(bitmap));
    HBITMAP scaled = static_cast<HBITMAP>(LoadImageW(kModule, MAKEINTRESOURCEW(103), IMAGE_BITMAP, 8, 16, 0));
    GetObjectW(scaled, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 16);
    DeleteObject(scaled);
    SetLastError(0);
    // Id 104 exists as a bitmap but holds kNotPng, hence the data error. Id 105 exists only as a
    // string, so there is no bitmap to load.
    EXPECT_EQ(LoadBitmapW(kModule, MAKEINTRESOURCEW(104)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
    EXPECT_EQ(LoadBitmapW(kModule, MAKEINTRESOURCEW(105)), nullptr);
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(103)), nullptr);  // the display's own bitmaps: none
}

TEST_F(ResourceTest, EmbeddedFilesKeepTheirBytes)
{
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Guards both comparisons, since the second starts 8 bytes before the end: 4 bytes of chunk
    // type, then 4 of checksum.
    ASSERT_GT(qev_resource_fixtures_strip_png_size, 8u);
    EXPECT_EQ(std::memcmp(qev_resource_fixtures_strip_png, kSignature, 8), 0);
    // The last chunk of a PNG file is IEND with its checksum.
    EXPECT_EQ(std::memcmp(qev_resource_fixtures_strip_png + qev_resource_fixtures_strip_png_size - 8, "IEND", 4), 0);
}

}  // namespace
}  // namespace qev::test
