// The four message-box helpers: captions in both languages, icons and
// flags, owners, and texts formatted into 520 characters at most.
#include <string>

#include <windows.h>

#include "TestDevice.h"
#include "app/AppValues.h"
#include "app/MessageBoxes.h"

namespace {

using qev::test::DeviceTest;
using qev::test::U8;

class MessageBoxesTest : public DeviceTest {
protected:
    // IsJapanese is a global of the program, and the last row of the table leaves it true, so it
    // is reset before the next test.
    void TearDown() override
    {
        IsJapanese = false;
        DeviceTest::TearDown();
    }
};

enum class Helper { Error, Info, Fatal, Debug };

// Gives the four helpers one signature so that a table can drive them. DebugBox takes no owner, so
// owner is ignored for it.
int Show(Helper helper, HWND owner, const WCHAR* format, int number)
{
    switch (helper) {
    case Helper::Error: return ErrorBox(owner, format, number);
    case Helper::Info: return InfoBox(owner, format, number);
    case Helper::Fatal: return FatalBox(owner, format, number);
    case Helper::Debug: return DebugBox(format, number);
    }
    // Reached only by a value outside the enum; 0 is not IDOK, so the caller's check would fail.
    return 0;
}

struct BoxCase {
    Helper helper;
    bool japanese;
    const char* caption;
    UINT type;
};

// The type is compared whole, so an additional flag fails the row just as a missing one does.
const BoxCase kBoxCases[] = {
    {Helper::Error, false, "Error", MB_OK | MB_ICONHAND},
    {Helper::Error, true, "ｴﾗｰ", MB_OK | MB_ICONHAND},
    {Helper::Info, false, "Message", MB_OK | MB_ICONASTERISK},
    {Helper::Info, true, "ﾒｯｾｰｼﾞ", MB_OK | MB_ICONASTERISK},
    {Helper::Fatal, false, "Fatal", MB_OK | MB_ICONHAND},
    {Helper::Fatal, true, "致命的なｴﾗｰ", MB_OK | MB_ICONHAND},
    {Helper::Debug, false, "Debug", 0x10010},
    {Helper::Debug, true, "Debug", 0x10010},
};

TEST_F(MessageBoxesTest, CaptionsFlagsAndFormattedTextInBothLanguages)
{
    for (const BoxCase& c : kBoxCases) {
        SCOPED_TRACE(c.caption);
        IsJapanese = c.japanese;
        // Drops the box of the previous row, so that exactly one is expected and index 0 belongs
        // to this row.
        boxes_.Clear();
        EXPECT_EQ(IDOK, Show(c.helper, nullptr, u"Can't set registry value %d", 87));
        ASSERT_EQ(1u, boxes_.Boxes().size());
        const auto& box = boxes_.Boxes()[0];
        EXPECT_EQ(c.caption, U8(box.caption));
        EXPECT_EQ("Can't set registry value 87", U8(box.text));
        EXPECT_EQ(c.type, box.type);
    }
}

TEST_F(MessageBoxesTest, OwnerIsTheGivenWindowAndTheActiveOneForDebugBox)
{
    // Not a real window: the handle is only compared with the recorded owner.
    HWND owner = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x1234));
    ErrorBox(owner, u"x");
    InfoBox(owner, u"x");
    FatalBox(nullptr, u"x");
    DebugBox(u"x");
    ASSERT_EQ(4u, boxes_.Boxes().size());
    EXPECT_EQ(owner, boxes_.Boxes()[0].owner);
    EXPECT_EQ(owner, boxes_.Boxes()[1].owner);
    EXPECT_EQ(nullptr, boxes_.Boxes()[2].owner);
    EXPECT_EQ(GetActiveWindow(), boxes_.Boxes()[3].owner);
}

TEST_F(MessageBoxesTest, ReturnsTheButtonTheUserPressed)
{
    // Has to be set before the box is raised. An MB_OK box has no Cancel button, so getting
    // IDCANCEL back shows that the helper passes the answer on instead of returning a fixed IDOK.
    boxes_.Answer(IDCANCEL);
    EXPECT_EQ(IDCANCEL, InfoBox(nullptr, u"%s", u"text"));
}

TEST_F(MessageBoxesTest, LongTextIsCutTo519Characters)
{
    std::u16string path(600, u'p');
    ErrorBox(nullptr, u"File '%s' is not exist.", path.c_str());
    ASSERT_EQ(1u, boxes_.Boxes().size());
    const std::u16string& text = boxes_.Boxes()[0].text;
    EXPECT_EQ(519u, text.size());
    // The 6 characters of "File '" and 513 of the path make 519, which with the terminating null
    // fill 520. The rest of the path and the end of the sentence are lost.
    EXPECT_EQ(u"File '" + std::u16string(513, u'p'), text);
}

TEST_F(MessageBoxesTest, CutNeverSplitsASurrogatePair)
{
    // 518 characters, then a character outside the basic plane whose first
    // half would be the 519th.
    std::u16string text(518, u'a');
    // This character takes two UTF-16 units, which makes 520 in all. A plain cut at 519 would keep
    // its first half alone, so the text has to end at 518.
    text += u"\U0001F600";
    InfoBox(nullptr, u"%s", text.c_str());
    ASSERT_EQ(1u, boxes_.Boxes().size());
    EXPECT_EQ(std::u16string(518, u'a'), boxes_.Boxes()[0].text);
}

}  // namespace
