// Modify on a value of the device registry: the editor chosen by the type,
// OK writing the data under the same name and type, Cancel writing
// nothing, and the values no editor takes.
#include <cstring>
#include <string>
#include <vector>

#include "EditorSupport.h"
#include "app/AppValues.h"
#include "editors/ValueEditor.h"

namespace qev::test {
namespace {

const WCHAR kSubKey[] = u"Software\\EditorTest";

class ModifyTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Opened after the base class has set up the device; TearDown closes the key before the
        // base class takes the device down.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSubKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override
    {
        RegCloseKey(key_);
        EditorTest::TearDown();
    }

    void Set(const WCHAR* name, DWORD type, const void* data, DWORD size)
    {
        ASSERT_EQ(RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }

    // The value's type and bytes, or type 0 and nothing when it is missing.
    std::pair<DWORD, std::vector<BYTE>> Get(const WCHAR* name)
    {
        // The first query passes no buffer and yields the type and size; the second fills a buffer
        // of that size.
        DWORD type = 0, size = 0;
        if (RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return {0, {}};
        std::vector<BYTE> data(size);
        RegQueryValueExW(key_, name, nullptr, &type, data.data(), &size);
        return {type, data};
    }

    // Type, ExpectData and ReadData need an editor here, or a step that sets dialog_. Plain
    // commands such as a tap on OK work without one.
    BOOL Modify(const WCHAR* name, FDialog* editor = nullptr)
    {
        dialog_ = editor;
        return ModifyRegValue(nullptr, HKEY_CURRENT_USER, kSubKey, name);
    }

    HKEY key_ = nullptr;
};

// The open editor's dialog, found as the active window while it runs.
class ActiveDialog : public FDialog {};

// Adds the terminating null as two zero bytes, so "\Temp" with its 5 characters gives 12 bytes.
std::vector<BYTE> Utf16Bytes(const std::u16string& text)
{
    std::vector<BYTE> bytes((text.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    return bytes;
}

TEST_F(ModifyTest, EachTypeOpensItsEditorAndOkWritesIt)
{
    const std::u16string path = u"\\Windows";
    Set(u"Path", REG_SZ, path.c_str(), DWORD((path.size() + 1) * 2));
    DWORD count = 0xFFFFFFFF;
    Set(u"Count", REG_DWORD, &count, 4);
    const BYTE blob[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Set(u"Blob", REG_BINARY, blob, sizeof blob);
    // The length is given because the constructor would otherwise stop at the first null. The 5
    // units are a, null, b, null and the null that closes the list.
    const std::u16string list(u"a\0b\0\0", 5);
    Set(u"List", REG_MULTI_SZ, list.data(), DWORD(list.size() * 2));

    // Shown is the text the editor opens with, typed replaces it, and written is what the registry
    // must hold after OK. For the DWORD, "1f" is stored low byte first as 1F 00 00 00. For the
    // list, the empty line between x and y is kept as an empty string: the 5 units x, null, null,
    // y, null, plus the one Utf16Bytes adds.
    struct Case {
        const WCHAR* name;
        const char* title;
        std::string shown;
        std::string typed;
        DWORD type;
        std::vector<BYTE> written;
    } cases[] = {
        {u"Path", "Edit String", "\\Windows", "\\Temp", REG_SZ, Utf16Bytes(u"\\Temp")},
        {u"Count", "Edit DWORD Value", "FFFFFFFF", "1f", REG_DWORD, Bytes({0x1F, 0, 0, 0})},
        {u"Blob", "Edit Binary Value", "00 01 02 03 04 05 06 07\r\n08 09 ", "de ad", REG_BINARY, Bytes({0xDE, 0xAD})},
        {u"List", "Edit Multi string", "a\r\nb\r\n", "x\n\ny", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"x\0\0y\0", 5))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ActiveDialog active;
        device::SetScript("");
        // ModifyRegValue creates the editor itself, so the test has no handle to it. The first
        // step takes the active window as the dialog, and the steps after it find the data edit
        // through that.
        Step([&] {
            active.SetHandle(GetActiveWindow());
            EXPECT_EQ(WindowText(active.Handle()), c.title);
            dialog_ = &active;
        });
        ExpectData(c.shown);
        Type(c.typed);
        Command("tap-text \"OK\"");
        EXPECT_TRUE(Modify(c.name, &active));
        auto [type, data] = Get(c.name);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(Hex(data), Hex(c.written));
        EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ModifyTest, CancelWritesNothing)
{
    DWORD count = 0x20;
    Set(u"Count", REG_DWORD, &count, 4);
    const BYTE blob[] = {1, 2, 3};
    Set(u"Blob", REG_BINARY, blob, sizeof blob);
    for (const WCHAR* name : {u"Count", u"Blob"}) {
        // Type and bytes are both kept, so a write of the same data under another type would fail
        // too.
        auto before = Get(name);
        ActiveDialog active;
        device::SetScript("");
        Step([&] {
            active.SetHandle(GetActiveWindow());
            dialog_ = &active;
        });
        // A base switch rewrites the number in the editor's buffer only.
        if (name == std::u16string(u"Count"))
            Command("tap-text \"Decimal\"");
        // Replaces the text before Cancel, so that there is a change to be dropped. For Count this
        // comes on top of the number rewritten by the base switch.
        Type("77");
        Command("tap-text \"Cancel\"");
        EXPECT_FALSE(Modify(name, &active));
        EXPECT_EQ(Get(name), before);
    }
}

TEST_F(ModifyTest, OkWithoutChangesWritesTheOldDataOfTheLargestValue)
{
    std::vector<BYTE> big(8192);
    // Mixing in the high part of the index makes the 256-byte blocks differ: byte 0 is 0 and byte
    // 256 is 1. A lost or swapped block would show in the comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = BYTE(i ^ (i >> 8));
    Set(u"Big", REG_BINARY, big.data(), DWORD(big.size()));
    // SetUp left an empty script, and a tap on OK needs no dialog_, so neither Begin nor an editor
    // is given.
    Command("tap-text \"OK\"");
    EXPECT_TRUE(Modify(u"Big"));
    EXPECT_EQ(Get(u"Big"), std::make_pair(DWORD(REG_BINARY), big));
}

TEST_F(ModifyTest, ValuesNoEditorTakesAreLeftAlone)
{
    // One byte more than the largest value the editors take, which the test above uses.
    std::vector<BYTE> tooBig(8193, 1);
    Set(u"TooBig", REG_BINARY, tooBig.data(), DWORD(tooBig.size()));
    const std::u16string expand = u"%windir%";
    Set(u"Expand", REG_EXPAND_SZ, expand.c_str(), DWORD((expand.size() + 1) * 2));
    // No dialog opens, so the script's step never runs.
    bool opened = false;
    Step([&] { opened = true; });

    // A missing value and one that is too big are refused without a message. The boxes are checked
    // before Expand is tried, because that one does report its type.
    EXPECT_FALSE(Modify(u"Missing"));
    EXPECT_FALSE(Modify(u"TooBig"));
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_FALSE(Modify(u"Expand"));
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Fatal: Unknown type"});
    EXPECT_EQ(Get(u"TooBig").second, tooBig);
    EXPECT_EQ(Get(u"Expand").first, DWORD(REG_EXPAND_SZ));
    // Handling the waiting messages must not run the step either; it is then listed as the one
    // step not reached.
    device::PumpMessages();
    EXPECT_FALSE(opened);
    EXPECT_EQ(device::TakeUnrunScriptSteps(), std::vector<std::string>{"line 1: (a step of the test)"});
}

TEST_F(ModifyTest, UnknownTypeIsEnglishInJapaneseToo)
{
    StartProgram(true);
    // Only the caption of the box is translated. REG_NONE is, like REG_EXPAND_SZ above, a type
    // without an editor.
    const BYTE raw[] = {1};
    Set(u"Raw", REG_NONE, raw, 1);
    EXPECT_FALSE(Modify(u"Raw"));
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"致命的なｴﾗｰ: Unknown type"});
}

// The key goes away while the editor is open, so the write fails.
TEST_F(ModifyTest, FailedWriteIsReportedWithTheErrorCode)
{
    for (bool japanese : {false, true}) {
        StartProgram(japanese);
        boxes_.Clear();
        // The round before deleted the key, so its handle is closed and the key is created again.
        // In the first round this just reopens the key from SetUp. TearDown closes the last
        // handle.
        RegCloseKey(key_);
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSubKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
        DWORD count = 1;
        Set(u"Count", REG_DWORD, &count, 4);
        device::SetScript("");
        // Runs once the editor is open, when the value has already been read, so it is the write
        // after OK that fails. The 2 at the end of the message is ERROR_FILE_NOT_FOUND.
        Step([&] { EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, kSubKey), ERROR_SUCCESS); });
        Command("tap-text \"OK\"");
        EXPECT_FALSE(Modify(u"Count"));
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{japanese ? "ｴﾗｰ: ﾚｼﾞｽﾄﾘの設定に失敗しました 2"
                                                                    : "Error: Can't set registry value 2"});
    }
}

}  // namespace
}  // namespace qev::test
