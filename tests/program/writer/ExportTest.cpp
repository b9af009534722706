// Exporting keys and the whole registry to a file: the documented example
// byte for byte, pre-order, the roots' order, and what is left out.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "TestDevice.h"
#include "WriterSupport.h"
#include "regfile/RegWriter.h"
#include "registry/FRegKey.h"
#include "registry/KeyPaths.h"

namespace {

using qev::test::DwordBytes;
using qev::test::ReadHostFile;
using qev::test::U16;
using qev::test::Utf16Bytes;

// Builds keys on a fresh device, exports them to a file in the device's folder and compares the
// bytes.
class ExportTest : public qev::test::DeviceTest {
protected:
    std::string Path() const { return DeviceDir() + "/export.reg"; }

    // Exports and returns the file's bytes.
    std::string Export(HKEY root, const WCHAR* subKey)
    {
        // The result is checked here, so tests that expect only the header also confirm that the
        // export reports success.
        EXPECT_TRUE(WriteRegFile(U16(Path()).c_str(), root, subKey));
        return ReadHostFile(Path());
    }

    void CreateKey(HKEY root, const WCHAR* path)
    {
        FRegKey key(root);
        ASSERT_EQ(ERROR_SUCCESS, key.Create(path));
    }

    // Creates the key if it is missing, so one call can build a whole path: setting a value in
    // T\A\Deep also makes T\A.
    void Set(HKEY root, const WCHAR* path, const WCHAR* name, DWORD type, const std::vector<BYTE>& data)
    {
        FRegKey key(root);
        ASSERT_EQ(ERROR_SUCCESS, key.Create(path));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key.Handle(), name, 0, type, data.data(), DWORD(data.size())));
    }
};

TEST_F(ExportTest, TheDocumentedExampleComesOutByteForByte)
{
    const WCHAR* example = u"Software\\Example";
    std::vector<BYTE> blob;
    // 30 bytes go past the 25 that fit on a line, so the output shows one full line and a second
    // with the remaining 5.
    for (int i = 0; i < 30; ++i)
        blob.push_back(BYTE(i));
    // The explicit length of 8 takes in the terminator after the 7 characters, as string values
    // store it.
    Set(HKEY_CURRENT_USER, example, u"Name", REG_SZ, Utf16Bytes(std::u16string(u"C:\\Temp", 8)));
    Set(HKEY_CURRENT_USER, example, u"Count", REG_DWORD, DwordBytes(31));
    Set(HKEY_CURRENT_USER, example, u"Blob", REG_BINARY, blob);
    // A value literally named "Default" is expected as "@" in the file, in its place among the
    // others.
    Set(HKEY_CURRENT_USER, example, u"Default", REG_SZ, Utf16Bytes(std::u16string(u"x", 2)));
    // The 5 characters are a, null, b, null and the closing null, which gives the 10 bytes in the
    // hex(7) line.
    Set(HKEY_CURRENT_USER, example, u"List", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"a\0b\0", 5)));
    CreateKey(HKEY_CURRENT_USER, u"Software\\Example\\Sub");

    EXPECT_EQ("REGEDIT4\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Example]\r\n"
              "\"Name\"=\"C:\\\\Temp\"\r\n"
              "\"Count\"=dword:0000001f\r\n"
              "\"Blob\"=hex:\\\r\n"
              "  00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,\\\r\n"
              "  19,1a,1b,1c,1d\r\n"
              "@=\"x\"\r\n"
              "\"List\"=hex(7):\\\r\n"
              "  61,00,00,00,62,00,00,00,00,00\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Example\\Sub]\r\n",
              Export(HKEY_CURRENT_USER, example));
}

TEST_F(ExportTest, AKeyWithoutValuesOrSubkeysIsItsKeyLineAlone)
{
    CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Empty");
    EXPECT_EQ("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Empty]\r\n",
              Export(HKEY_LOCAL_MACHINE, u"Software\\Empty"));
}

// T\A\Deep comes before T\B: each subkey's whole subtree is finished before its next sibling
// starts.
TEST_F(ExportTest, SubtreesFollowInPreOrderAfterTheKeysOwnValues)
{
    Set(HKEY_CURRENT_USER, u"T", u"v", REG_DWORD, DwordBytes(1));
    Set(HKEY_CURRENT_USER, u"T\\A", u"a", REG_DWORD, DwordBytes(2));
    Set(HKEY_CURRENT_USER, u"T\\A\\Deep", u"d", REG_DWORD, DwordBytes(3));
    Set(HKEY_CURRENT_USER, u"T\\B", u"b", REG_DWORD, DwordBytes(4));
    EXPECT_EQ("REGEDIT4\r\n"
              "\r\n[HKEY_CURRENT_USER\\T]\r\n\"v\"=dword:00000001\r\n"
              "\r\n[HKEY_CURRENT_USER\\T\\A]\r\n\"a\"=dword:00000002\r\n"
              "\r\n[HKEY_CURRENT_USER\\T\\A\\Deep]\r\n\"d\"=dword:00000003\r\n"
              "\r\n[HKEY_CURRENT_USER\\T\\B]\r\n\"b\"=dword:00000004\r\n",
              Export(HKEY_CURRENT_USER, u"T"));
}

TEST_F(ExportTest, LargeValuesAndLongKeyNamesAreWrittenWhole)
{
    // Far larger than a typical fixed buffer, together with two key names of 255 characters, the
    // longest the registry allows.
    std::vector<BYTE> big(100000, 0xab);
    std::u16string longName(255, u'k');
    std::u16string path = u"Long\\" + longName + u"\\" + longName;
    Set(HKEY_CURRENT_USER, path.c_str(), u"big", REG_BINARY, big);
    std::string file = Export(HKEY_CURRENT_USER, path.c_str());
    std::string keyLine = "[HKEY_CURRENT_USER\\Long\\" + std::string(255, 'k') + "\\" + std::string(255, 'k') + "]";
    EXPECT_NE(std::string::npos, file.find(keyLine));
    size_t bytes = 0;
    // Neither the header, the key line nor the value's name contains a lower-case "ab", so each
    // hit is one data byte. Stepping by 2 moves past the hit.
    for (size_t at = file.find("ab"); at != std::string::npos; at = file.find("ab", at + 2))
        ++bytes;
    EXPECT_EQ(big.size(), bytes);
    size_t lines = 0;
    for (size_t at = file.find("\\\r\n  "); at != std::string::npos; at = file.find("\\\r\n  ", at + 1))
        ++lines;
    // Each data line is preceded by a backslash and a line break, the first one included, so
    // 100000 / 25 gives 4000 breaks.
    EXPECT_EQ(big.size() / 25, lines);
}

TEST_F(ExportTest, WholeRegistryWritesTheFourRootsInTableOrder)
{
    // Written first but expected under the last root, so the order in the file cannot come from
    // the order of creation.
    Set(HKEY_USERS, u"Last", u"u", REG_DWORD, DwordBytes(1));
    Set(HKEY_CLASSES_ROOT, u".qevtest", u"", REG_SZ, Utf16Bytes(std::u16string(u"x", 2)));
    // A null root asks for the whole registry.
    std::string file = Export(nullptr, u"");
    ASSERT_EQ(0u, file.find("REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT]\r\n"));
    // The line breaks on both sides make these match the bare root lines only, not lines of keys
    // below a root such as [HKEY_USERS\Last].
    const char* roots[] = {"\r\n[HKEY_CLASSES_ROOT]\r\n", "\r\n[HKEY_CURRENT_USER]\r\n",
                           "\r\n[HKEY_LOCAL_MACHINE]\r\n", "\r\n[HKEY_USERS]\r\n"};
    size_t previous = 0;
    for (const char* root : roots) {
        SCOPED_TRACE(root);
        size_t at = file.find(root);
        ASSERT_NE(std::string::npos, at);
        EXPECT_LE(previous, at);
        // The first and last hit agree, so each root is written once.
        EXPECT_EQ(at, file.rfind(root));
        previous = at;
    }
    // Every key line belongs to the root whose bare line came last before it.
    size_t classes = file.find("[HKEY_CLASSES_ROOT\\.qevtest]");
    EXPECT_LT(file.find(roots[0]), classes);
    EXPECT_LT(classes, file.find(roots[1]));
    EXPECT_LT(file.find(roots[3]), file.find("[HKEY_USERS\\Last]\r\n\"u\"=dword:00000001\r\n"));
    // Walks all key lines by the "\r\n[" in front of them; the 3 skips those characters, leaving
    // the path up to the bracket.
    for (size_t line = file.find("\r\n["); line != std::string::npos; line = file.find("\r\n[", line + 1)) {
        std::string key = file.substr(line + 3, file.find(']', line) - line - 3);
        size_t rootIndex = 0;
        // Moves on while the next root's bare line is at or before this line, which leaves the
        // root whose section the line is in.
        while (rootIndex + 1 < 4 && file.find(roots[rootIndex + 1]) <= line)
            ++rootIndex;
        // Taking off 3 characters at each end, 6 in all, leaves the root's name:
        // "\r\n[HKEY_USERS]\r\n" has 16 characters and the name 10.
        EXPECT_EQ(0u, key.find(std::string(roots[rootIndex] + 3, std::string(roots[rootIndex]).size() - 6)))
            << key;
    }
}

// Both a missing subkey and a handle that is not one of the roots leave the header alone in the
// file, and Export still expects true.
TEST_F(ExportTest, AKeyThatCannotBeOpenedIsLeftOutAndTheExportSucceeds)
{
    EXPECT_EQ("REGEDIT4\r\n", Export(HKEY_CURRENT_USER, u"Software\\Missing"));
    HKEY notARoot = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000009u));
    EXPECT_EQ("REGEDIT4\r\n", Export(notARoot, u""));
}

// The platform's table of open keys is finite: with all its slots but one
// taken, the export opens the key it was asked for and no key below it.
TEST_F(ExportTest, SubkeysThatCannotBeOpenedAreLeftOutWithTheirSubtrees)
{
    Set(HKEY_CURRENT_USER, u"T", u"v", REG_DWORD, DwordBytes(1));
    Set(HKEY_CURRENT_USER, u"T\\A\\Deep", u"d", REG_DWORD, DwordBytes(2));
    CreateKey(HKEY_CURRENT_USER, u"T\\B");
    // About four million opens; reaching that many means the table has no limit the test could
    // use, and it is skipped.
    constexpr size_t Enough = size_t(1) << 22;
    std::vector<HKEY> held;
    HKEY key = nullptr;
    // Opening the same key again takes a new slot each time, so one key is enough to fill the
    // table.
    while (held.size() < Enough && RegOpenKeyExW(HKEY_CURRENT_USER, u"T", 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS)
        held.push_back(key);
    if (held.size() == Enough)
        GTEST_SKIP() << "the platform keeps opening keys without limit";
    // Frees the single slot the export needs for T itself.
    RegCloseKey(held.back());
    held.pop_back();

    // T's own value is written, but A, Deep and B are missing, and the export still succeeds.
    EXPECT_EQ("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\T]\r\n\"v\"=dword:00000001\r\n", Export(HKEY_CURRENT_USER, u"T"));
    for (HKEY open : held)
        RegCloseKey(open);
    // The same export with the slots free again gives the full tree, so only the full table was
    // behind the gaps.
    EXPECT_EQ("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\T]\r\n\"v\"=dword:00000001\r\n"
              "\r\n[HKEY_CURRENT_USER\\T\\A]\r\n"
              "\r\n[HKEY_CURRENT_USER\\T\\A\\Deep]\r\n\"d\"=dword:00000002\r\n"
              "\r\n[HKEY_CURRENT_USER\\T\\B]\r\n",
              Export(HKEY_CURRENT_USER, u"T"));
}

// A stream that runs an action once the text written to it contains a mark.
struct HookedStream {
    std::string written;
    std::string mark;
    std::function<void()> action;

    // Static because the C library calls it through a plain function pointer; the cookie carries
    // the object.
    static ssize_t Write(void* cookie, const char* data, size_t size)
    {
        auto* self = static_cast<HookedStream*>(cookie);
        self->written.append(data, size);
        // Searches all the text so far and not just this piece, since the mark may arrive split
        // over several writes.
        if (self->action && self->written.find(self->mark) != std::string::npos) {
            // Moved out and cleared before it runs, so the action happens once although the mark
            // stays in the text.
            auto action = std::move(self->action);
            self->action = nullptr;
            action();
        }
        // Reports every byte as taken; a smaller number would count as a write error.
        return ssize_t(size);
    }

    std::string Export(HKEY root, const WCHAR* subKey)
    {
        cookie_io_functions_t functions = {nullptr, &HookedStream::Write, nullptr, nullptr};
        FILE* file = fopencookie(this, "w", functions);
        // Without buffering the text arrives as it is written. With a buffer the mark would be
        // seen only at a flush, when the writer may already be past the key.
        setvbuf(file, nullptr, _IONBF, 0);
        // Calls the key writer directly, so the expected texts have no REGEDIT4 line and start
        // with the blank line before a key.
        ExportKey(file, root, subKey);
        fclose(file);
        return written;
    }
};

// Once its key line is out the key is gone: its information query and its
// enumerations fail, and the writer ends them instead of retrying.
TEST_F(ExportTest, AKeyDeletedWhileItIsWrittenEndsWithItsKeyLine)
{
    Set(HKEY_CURRENT_USER, u"T", u"v", REG_DWORD, DwordBytes(1));
    CreateKey(HKEY_CURRENT_USER, u"T\\A");
    HookedStream stream;
    stream.mark = "[HKEY_CURRENT_USER\\T]";
    // Runs as soon as the key's path has been written, before its value and its subkey are read;
    // neither appears in the result.
    stream.action = [] { EXPECT_EQ(ERROR_SUCCESS, DeleteSubKey(HKEY_CURRENT_USER, u"T")); };
    EXPECT_EQ("\r\n[HKEY_CURRENT_USER\\T]\r\n", stream.Export(HKEY_CURRENT_USER, u"T"));
}

// A sibling deleted while the first subkey is written is simply not there.
TEST_F(ExportTest, ASubkeyDeletedDuringTheExportIsLeftOut)
{
    CreateKey(HKEY_CURRENT_USER, u"T\\A");
    CreateKey(HKEY_CURRENT_USER, u"T\\B");
    CreateKey(HKEY_CURRENT_USER, u"T\\C");
    HookedStream stream;
    stream.mark = "[HKEY_CURRENT_USER\\T\\A]";
    // B goes while A is being written. C is still expected, so the changed numbering of the
    // subkeys must not make the writer skip it.
    stream.action = [] { EXPECT_EQ(ERROR_SUCCESS, DeleteSubKey(HKEY_CURRENT_USER, u"T\\B")); };
    EXPECT_EQ("\r\n[HKEY_CURRENT_USER\\T]\r\n\r\n[HKEY_CURRENT_USER\\T\\A]\r\n\r\n[HKEY_CURRENT_USER\\T\\C]\r\n",
              stream.Export(HKEY_CURRENT_USER, u"T"));
}

TEST_F(ExportTest, AFileThatCannotBeCreatedIsFalseAndNothingIsWritten)
{
    // The parent folder does not exist and is not created, so opening the file fails.
    std::string path = DeviceDir() + "/no such folder/export.reg";
    EXPECT_FALSE(WriteRegFile(U16(path).c_str(), HKEY_CURRENT_USER, u""));
    EXPECT_EQ("<missing>", ReadHostFile(path));
}

// A disk that takes no more bytes: the file opens, but its bytes never
// arrive, so the export is no export.
TEST_F(ExportTest, AFileThatCannotBeWrittenToTheEndIsFalse)
{
    // /dev/full opens normally but fails writes with "no space left".
    EXPECT_FALSE(WriteRegFile(u"\\dev\\full", HKEY_CURRENT_USER, u""));
    // Here the header is the only output, little enough to sit in a stream's buffer, so the
    // failure may show only when the file is flushed or closed.
    EXPECT_FALSE(WriteRegFile(u"\\dev\\full", HKEY_CURRENT_USER, u"NoSuchKey"));
}

TEST_F(ExportTest, AnExistingFileIsReplaced)
{
    CreateKey(HKEY_CURRENT_USER, u"Small");
    // Longer than the new export, so any old bytes left behind would show up after its end.
    std::string longer(5000, 'x');
    FILE* old = fopen(Path().c_str(), "wb");
    fputs(longer.c_str(), old);
    fclose(old);
    EXPECT_EQ("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Small]\r\n", Export(HKEY_CURRENT_USER, u"Small"));
}

}  // namespace
