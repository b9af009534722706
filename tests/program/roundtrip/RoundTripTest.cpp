// Export by the writer, import into a fresh device: the registry comes back
// as it was, but for the differences the format is known for.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReaderSupport.h"
#include "TestDevice.h"
#include "app/AppValues.h"
#include "regfile/RegImport.h"
#include "regfile/RegWriter.h"

namespace qev::test {
namespace {

using Bytes = std::vector<BYTE>;

// Checks that a registry exported to a .reg file and imported on another device has the same keys,
// value names, types and bytes. The tests fill HKEY_CURRENT_USER through SetValue and CreateKey,
// then call RoundTrip, which dumps four root keys, exports, starts a device on another directory,
// imports and dumps again. A dump maps each key path to one line of its values, so keys that a
// test did not write are compared too. RoundTrip leaves the second device running, so a test that
// goes round twice has to start its device again.
Bytes TextBytes(const std::u16string& text)
{
    // The extra unit is the zero that c_str() guarantees, so an empty text is two bytes. Zeros
    // inside the text are kept, which the REG_MULTI_SZ values need.
    Bytes bytes(reinterpret_cast<const BYTE*>(text.c_str()),
                reinterpret_cast<const BYTE*>(text.c_str() + text.size() + 1));
    return bytes;
}

// The stored bytes of a text and its terminator as DumpValues shows them.
std::string TextHex(const std::u16string& text)
{
    std::string hex;
    for (char16_t c : text + u'\0') {
        char pair[8];
        // Low byte first, as the text lies in memory: "w" gives 7700.
        std::snprintf(pair, sizeof pair, "%02x%02x", c & 0xFF, c >> 8);
        hex += pair;
    }
    return hex;
}

// Lowest byte first, so 0x1234 becomes 34 12 00 00.
Bytes DwordBytes(DWORD value)
{
    return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
}

// The bytes run 3, 10, 17 and so on, and repeat only after 256, so a lost or moved byte changes
// the dump.
Bytes Sequence(size_t count)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = BYTE(i * 7 + 3);
    return bytes;
}

// Creates the key with any missing levels above it, or opens it if it exists; an empty name sets
// the unnamed value. A failed ASSERT leaves only this function, and the calling test goes on.
void SetValue(const std::u16string& path, const std::u16string& name, DWORD type, const Bytes& data)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, type, data.data(), DWORD(data.size())), ERROR_SUCCESS);
    RegCloseKey(key);
}

void CreateKey(const std::u16string& path)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Every key of the subtree with its values (names, types, bytes) in
// enumeration order, keyed by path.
void DumpTree(HKEY root, const std::u16string& path, std::map<std::u16string, std::string>& out)
{
    // A key without values gets an entry too, so empty keys are compared. The order of values
    // within a line counts, but the map sorts the paths, so the order of sibling keys does not.
    out[path] = DumpValues(root, path);
    for (const auto& child : SubKeyNames(root, path))
        DumpTree(root, path.empty() ? child : path + u"\\" + child, out);
}

std::map<std::u16string, std::string> DumpRegistry()
{
    std::map<std::u16string, std::string> all;
    const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
    const char16_t* names[] = {u"HKCR:", u"HKCU:", u"HKLM:", u"HKU:"};
    for (int i = 0; i < 4; ++i) {
        std::map<std::u16string, std::string> tree;
        DumpTree(roots[i], u"", tree);
        // The prefix keeps equal paths under different roots apart, such as Software in HKCU and
        // HKLM.
        for (auto& [path, values] : tree)
            all[names[i] + path] = values;
    }
    return all;
}

class RoundTripTest : public DeviceTest {
protected:
    void TearDown() override
    {
        // The flag is global, so it is put back for the tests that follow.
        IsJapanese = false;
        DeviceTest::TearDown();
    }

    // Exports the whole registry, imports it into a fresh device started
    // with the same locale, and returns what each holds.
    void RoundTrip(const std::string& locale, std::map<std::u16string, std::string>& before,
                   std::map<std::u16string, std::string>& after, LeftOutNames* leftOut = nullptr)
    {
        // Taken first, because device::Start below switches to the other device.
        before = DumpRegistry();
        std::u16string path = U16(files_.Path() + "/all.reg");
        // If this or the import fails, RoundTrip returns with after still empty, and the caller's
        // comparison fails as well.
        ASSERT_TRUE(WriteRegFile(path.c_str(), nullptr, u"", leftOut));
        device::Options options;
        options.deviceDir = freshDevice_.Path();
        options.runtimeDir = RuntimeDir();
        options.locale = locale;
        device::Start(options);
        // From here on the boxes hold only what the import reports.
        boxes_.Clear();
        // An import that stops part way still passes here; KnownDifferences relies on that.
        ASSERT_NE(ApplyRegFile(path.c_str()), ImportResult::Refused);
        after = DumpRegistry();
    }

    void ExpectSame(const std::map<std::u16string, std::string>& before,
                    const std::map<std::u16string, std::string>& after)
    {
        // The loop looks only at keys in before, so this count is what reveals a key that the
        // import added.
        EXPECT_EQ(before.size(), after.size());
        for (const auto& [path, values] : before) {
            auto found = after.find(path);
            ASSERT_NE(found, after.end()) << U8(path);
            EXPECT_EQ(found->second, values) << U8(path);
        }
    }

    TempDir files_;
    TempDir freshDevice_;
};

TEST_F(RoundTripTest, VariedRegistryComesBackTheSame)
{
    const std::u16string base = u"Software\\RoundTrip";
    SetValue(base, u"text", REG_SZ, TextBytes(u"plain text"));
    SetValue(base, u"quotes and backslashes", REG_SZ, TextBytes(u"C:\\a\"b\\\\c\"\""));
    SetValue(base, u"empty text", REG_SZ, TextBytes(u""));
    SetValue(base, u"", REG_SZ, TextBytes(u"the unnamed value"));
    SetValue(base, u"longest kept text", REG_SZ, TextBytes(std::u16string(259, u'L')));
    SetValue(base, u"path", REG_EXPAND_SZ, TextBytes(u"%windir%\\x"));
    // The explicit length keeps the inner zeros: a, 0, b, c, 0. TextBytes adds the second zero
    // that ends the list.
    SetValue(base, u"list", REG_MULTI_SZ, TextBytes(std::u16string(u"a\0bc\0", 5)));
    for (DWORD value : {0u, 31u, 0x7fffffffu, 0xffffffffu})
        SetValue(base + u"\\Dwords", U16("d" + std::to_string(value)), REG_DWORD, DwordBytes(value));
    for (size_t size : {1, 24, 25, 26, 50, 100, 8200, 9001})
        SetValue(base + u"\\Binary", U16("b" + std::to_string(size)), REG_BINARY, Sequence(size));
    // The type also serves as the length, so type 5 holds 5 bytes. These numbers read the same in
    // decimal and hexadecimal, unlike the 16 in KnownDifferences.
    for (DWORD type : {5u, 6u, 8u, 9u})
        SetValue(base + u"\\Raw", U16("t" + std::to_string(type)), type, Sequence(type));
    std::u16string deep = base;
    // Only the innermost key gets a value, so the levels above it must come back as keys without
    // values.
    for (int level = 0; level < 24; ++level) {
        deep += u"\\level " + U16(std::to_string(level));
        CreateKey(deep);
    }
    SetValue(deep, u"bottom", REG_DWORD, DwordBytes(1));
    for (int i = 0; i < 30; ++i)
        CreateKey(base + u"\\Many\\child" + U16(std::to_string(i)));
    CreateKey(base + u"\\Empty Key");

    std::map<std::u16string, std::string> before;
    std::map<std::u16string, std::string> after;
    RoundTrip("C", before, after);
    // The streamed part is evaluated only when the check fails, so Lines()[0] is not reached on an
    // empty list.
    EXPECT_TRUE(boxes_.Lines().empty()) << boxes_.Lines()[0];
    ExpectSame(before, after);
}

TEST_F(RoundTripTest, JapaneseTextOnAJapaneseDevice)
{
    // The device is started before anything is written, so that the values land in the registry
    // that is exported.
    StartDevice("ja_JP.UTF-8");
    IsJapanese = true;
    // 表 and ソ end in byte 5C; before 示 and after a quote their backslash
    // escapes nothing.
    const std::u16string base = u"Software\\日本語\\ｶﾀｶﾅ";
    SetValue(base, u"名前", REG_SZ, TextBytes(u"表示ソフト"));
    SetValue(base, u"説明", REG_SZ, TextBytes(u"半角ｶﾅと全角カナ、記号「」"));
    SetValue(base, u"", REG_SZ, TextBytes(u"既定"));
    // Five units are 一, 0, 二, 0 and the literal's own zero. With the one from TextBytes the data
    // ends in three zeros, and all must come back.
    SetValue(base, u"一覧", REG_MULTI_SZ, TextBytes(std::u16string(u"一\0二\0", 5)));
    SetValue(base + u"\\下位キー", u"数値", REG_DWORD, DwordBytes(0x1234));

    std::map<std::u16string, std::string> before;
    std::map<std::u16string, std::string> after;
    RoundTrip("ja_JP.UTF-8", before, after);
    EXPECT_TRUE(boxes_.Lines().empty()) << boxes_.Lines()[0];
    ExpectSame(before, after);
}

// Names and texts up to the registry's limits, and every text a quoted
// string cannot carry, come back exactly on a Western device.
TEST_F(RoundTripTest, LimitsAndHardTextsOnAWesternDevice)
{
    const std::u16string base = u"Software\\Limits";
    const std::u16string longest(255, u'k');
    // Three names of 255 characters make a path of 783 below the root.
    SetValue(base + u"\\" + longest + u"\\" + longest + u"\\" + longest, u"deep", REG_DWORD, DwordBytes(1));
    SetValue(base, std::u16string(16383, u'n'), REG_SZ, TextBytes(u"longest name"));
    // The shift counts characters, so the stored data is 2 MiB plus the zero.
    SetValue(base, u"1 MiB", REG_SZ, TextBytes(std::u16string(size_t(1) << 20, u'm')));
    SetValue(base, u"over 1 MiB", REG_SZ, TextBytes(std::u16string((size_t(1) << 20) + 1, u'o')));
    SetValue(base, u"line feeds", REG_SZ, TextBytes(u"one\ntwo\n"));
    SetValue(base, u"CR LF", REG_SZ, TextBytes(u"one\r\ntwo"));
    SetValue(base, u"no code page spells it", REG_SZ, TextBytes(u"日本 ĳ"));
    // A high surrogate without its partner. The literal is split because the b would otherwise be
    // read as another digit of the \x escape.
    SetValue(base, u"broken pair", REG_SZ, TextBytes(u"a\xd800" u"b"));
    SetValue(base, u"Western é", REG_SZ, TextBytes(u"é\\ü\"ß€"));
    SetValue(base, u"name \"with\" \\ and\nline feed", REG_SZ, TextBytes(u"x"));
    CreateKey(base + u"\\bracket] ");
    // A reader that ended the key at the first ] would get "a"; the trailing tab has to survive as
    // well.
    CreateKey(base + u"\\a]b]\t");
    CreateKey(base + u"\\-dash and #hash");
    for (bool japanese : {false, true}) {
        IsJapanese = japanese;
        std::map<std::u16string, std::string> before;
        std::map<std::u16string, std::string> after;
        RoundTrip("C", before, after);
        EXPECT_TRUE(boxes_.Lines().empty()) << boxes_.Lines()[0];
        ExpectSame(before, after);
        // RoundTrip has left the other device running, so the next turn needs this restart before
        // it dumps and exports.
        StartDevice("C");
    }
}

// On a Japanese device double-byte characters whose trail byte is 5C or 5D
// come back in strings, names and key lines, with either interface.
TEST_F(RoundTripTest, JapaneseTrailBytesInBothInterfaceLanguages)
{
    for (bool japanese : {false, true}) {
        StartDevice("ja_JP.UTF-8");
        IsJapanese = japanese;
        const std::u16string base = u"Software\\表示ソ";
        // In Shift_JIS 能 is 94 5C, so the name is 94 5C 5C and only its last byte is a real
        // backslash.
        SetValue(base + u"\\ゾ", u"能\\", REG_SZ, TextBytes(u"表\\ソ\"能"));
        // The same for the bracket: ゾ is 83 5D, so the key name ends in 5D 5D, of which only the
        // second is a ].
        SetValue(base + u"\\ゾ]", u"ソ", REG_SZ, TextBytes(u"行\n末ソ"));
        // In Shift_JIS each of these characters takes two bytes, so the value name alone is 32766
        // bytes and the text 1 MiB.
        SetValue(base + u"\\" + std::u16string(255, u'表'), std::u16string(16383, u'ソ'), REG_SZ,
                 TextBytes(std::u16string(size_t(1) << 19, u'能')));
        SetValue(base, u"ｶﾀｶﾅ", REG_SZ, TextBytes(u"ﾊﾝｶｸ\\"));
        std::map<std::u16string, std::string> before;
        std::map<std::u16string, std::string> after;
        RoundTrip("ja_JP.UTF-8", before, after);
        EXPECT_TRUE(boxes_.Lines().empty()) << boxes_.Lines()[0];
        ExpectSame(before, after);
    }
}

// Names the file cannot spell are left out, with a key's subtree, and
// listed; everything else comes back.
TEST_F(RoundTripTest, NamesTheFileCannotSpellAreListedAndLeftOut)
{
    const std::u16string base = u"Software\\Unspellable";
    SetValue(base, u"kept", REG_DWORD, DwordBytes(1));
    SetValue(base, u"日本", REG_DWORD, DwordBytes(2));
    SetValue(base, u"a\rb", REG_DWORD, DwordBytes(3));
    // Makes two keys, "line\nbreak" and "below"; the list names only the upper one, though both
    // are left out.
    SetValue(base + u"\\line\nbreak\\below", u"v", REG_DWORD, DwordBytes(4));
    SetValue(base + u"\\漢字", u"v", REG_DWORD, DwordBytes(5));
    SetValue(base + u"\\Kept", u"v", REG_DWORD, DwordBytes(6));
    std::map<std::u16string, std::string> before;
    std::map<std::u16string, std::string> after;
    LeftOutNames leftOut;
    RoundTrip("C", before, after, &leftOut);
    const std::u16string key = u"HKEY_CURRENT_USER\\" + base;
    // The values of a key come before its subkeys. A value is listed as key path, space and quoted
    // name, a key by its path alone.
    EXPECT_EQ(leftOut, (LeftOutNames{key + u" \"日本\"", key + u" \"a\rb\"", key + u"\\line\nbreak", key + u"\\漢字"}));
    EXPECT_EQ(after[u"HKCU:" + base], "kept=4:01000000");
    EXPECT_EQ(after[u"HKCU:" + base + u"\\Kept"], "v=4:06000000");
    EXPECT_EQ(after.count(u"HKCU:" + base + u"\\漢字"), 0u);
    // The maps count keys, not values: "line\nbreak", "below" and "漢字" are gone, while the two
    // values left out change no count.
    EXPECT_EQ(after.size(), before.size() - 3);
}

// What the format is known not to carry back, each as documented.
TEST_F(RoundTripTest, KnownDifferences)
{
    const std::u16string base = u"Software\\Differs";
    SetValue(base, u"Default", REG_SZ, TextBytes(u"was named Default"));
    SetValue(base, u"type 16", 16, Bytes{1, 2});
    // The order of these three calls matters: "before" must precede the marker and "after" follow
    // it to show where the import stops.
    SetValue(base + u"\\Unknown", u"before", REG_DWORD, DwordBytes(1));
    SetValue(base + u"\\Unknown", u"none", REG_NONE, Bytes{9});
    SetValue(base + u"\\Unknown", u"after", REG_DWORD, DwordBytes(2));

    std::map<std::u16string, std::string> before;
    std::map<std::u16string, std::string> after;
    RoundTrip("C", before, after);
    // The name "Default" comes back empty, type 16 (written "16") as 0x16;
    // the unknown-type marker ends the import.
    EXPECT_EQ(after[u"HKCU:" + base], "=1:" + TextHex(u"was named Default") + " type 16=22:0102");
    EXPECT_EQ(after[u"HKCU:" + base + u"\\Unknown"], "before=4:01000000");
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Error: syntax error"});
}

}  // namespace
}  // namespace qev::test
