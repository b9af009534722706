// Input no exporter writes: garbage, zero bytes, huge lines, files that
// cannot be read. The importer neither crashes nor hangs, shows only its
// own messages, and keeps what it applied.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReaderSupport.h"
#include "TestDevice.h"
#include "regfile/RegImport.h"

extern char** environ;

namespace qev::test {
namespace {

using namespace std::string_literals;

const std::string kKey = "[HKEY_CURRENT_USER\\T]\r\n";

class BadInputTest : public DeviceTest {
protected:
    // True when the file was read, whatever it held.
    bool Import(const std::string& bytes)
    {
        boxes_.Clear();
        return ApplyRegFile(WriteFile(folder_.Path(), "bad.reg", bytes).c_str()) != ImportResult::Refused;
    }

    // Every box is one the reader's messages can make.
    void ExpectOnlyReaderMessages(const std::string& what)
    {
        for (const auto& line : boxes_.Lines())
            EXPECT_TRUE(IsReaderMessage(line)) << what << ": " << line;
    }

    TempDir folder_;
};

// Files stitched from the pieces of the format at random: many lines, many
// errors, every condition left open at the end somewhere.
TEST_F(BadInputTest, GarbageOfTheFormatsOwnPieces)
{
    // The zero byte needs the s suffix; as a plain literal it would become an empty string and add
    // nothing.
    const std::string pieces[] = {
        "[", "]", "]\r\n", "\"", "\\", "\\\r\n", "\r\n", "\r", "\n", "hex", "dword", ":", ",", "(", ")", "=", "@",
        "#", " ", "01", "ffffffffff", "7", "\0"s, "\x81", "\xfe", "HKEY_CURRENT_USER\\T", "REGEDIT4", "\\\\",
        "\\\"", "\\n", "zz",
    };
    // The fixed seed makes the same 300 files on each run, so the number in a failure message is
    // enough to find the file again.
    std::mt19937 random(20240601);
    for (int file = 0; file < 300; ++file) {
        // Odd files open with a valid key line, so the pieces after it can be applied as values;
        // even ones start with no key open.
        std::string bytes = file % 2 ? kKey : "";
        size_t count = 1 + random() % 400;
        for (size_t i = 0; i < count; ++i)
            bytes += pieces[random() % std::size(pieces)];
        EXPECT_TRUE(Import(bytes));
        ExpectOnlyReaderMessages("file " + std::to_string(file));
    }
}

TEST_F(BadInputTest, BinaryGarbage)
{
    std::mt19937 random(7);
    std::string bytes;
    for (int i = 0; i < (1 << 20); ++i)
        bytes.push_back(static_cast<char>(random()));
    EXPECT_TRUE(Import(bytes));
    ExpectOnlyReaderMessages("random bytes");
    EXPECT_TRUE(Import(kKey + bytes));
    ExpectOnlyReaderMessages("random bytes after a key line");
}

TEST_F(BadInputTest, ZeroBytes)
{
    EXPECT_TRUE(Import(std::string(1000, '\0')));
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Error: syntax error"});
    // Zero bytes inside quoted texts end them; in a byte list's place they
    // end the file. (A key line with a zero byte is refused: cut there, it
    // would name another key.)
    EXPECT_TRUE(Import(kKey + "\"a\0b\"=\"x\0y\"\r\n\"c\"=hex:01\0,02\r\n"s));
    EXPECT_TRUE(boxes_.Lines().empty());
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T"), "a=1:78000000 c=3:01");
    EXPECT_TRUE(Import("[HKEY_CURRENT_USER\\T\0junk]\r\n\"d\"=dword:1\r\n"s));
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Error: HKEY_CURRENT_USER\\T\xef\xbf\xbdjunk 87"});
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T"), "a=1:78000000 c=3:01");
}

struct HugeLine {
    const char* what;
    std::string head;
    char fill;
    std::string tail;
    std::vector<std::string> boxes;
};

// "string" and "open_string" differ only in the tail. With a closing quote the text is too long;
// without one the file ends inside the string, which is a syntax error instead.
const HugeLine kHugeLines[] = {
    {"string", kKey + "\"a\"=\"", 'x', "\"\r\n", {"Debug: string too long"}},
    {"key_line", "[HKEY_CURRENT_USER\\T\\", 'k', "]\r\n", {"Debug: string too long"}},
    {"comment", "#", 'c', "\r\n", {"Error: syntax error"}},
    {"blanks", kKey, ' ', "\r\n", {}},
    {"digits", kKey, '1', "\r\n", {"Error: syntax error"}},
    {"open_string", kKey + "\"a\"=\"", 'x', "", {"Error: syntax error"}},
};

void PrintTo(const HugeLine& line, std::ostream* out)
{
    *out << line.what;
}

class HugeLineTest : public BadInputTest, public testing::WithParamInterface<HugeLine> {};

// One line of 100 MB in each condition; only a number keeps its bytes.
TEST_P(HugeLineTest, HundredMegabyteLine)
{
    const HugeLine& line = GetParam();
    std::string bytes = line.head;
    bytes.append(size_t(100) << 20, line.fill);
    bytes += line.tail;
    EXPECT_TRUE(Import(bytes));
    EXPECT_EQ(boxes_.Lines(), line.boxes);
}

INSTANTIATE_TEST_SUITE_P(Conditions, HugeLineTest, testing::ValuesIn(kHugeLines),
                         [](const testing::TestParamInfo<HugeLine>& info) { return std::string(info.param.what); });

TEST_F(BadInputTest, ByteListOverTheRegistryLimitIsRefusedNotCut)
{
    // 17 MiB of bytes on continuation lines: more than one value may hold.
    const size_t count = size_t(17) << 20;
    std::string bytes = kKey + "\"ok\"=dword:1\r\n\"big\"=hex:";
    // Each byte takes three characters, and each 64th also five for the backslash, line end and
    // indent. Five in 64 is less than one in eight, so count / 8 covers the extra and the string
    // does not grow while it is filled.
    bytes.reserve(count * 3 + count / 8 + 100);
    for (size_t i = 0; i < count; ++i)
        bytes += i % 64 == 0 ? "\\\r\n  7f," : "7f,";
    bytes += "7f\r\n\"after\"=dword:2\r\n";
    EXPECT_TRUE(Import(bytes));
    ASSERT_EQ(boxes_.Lines().size(), 1u);
    // Only the form is checked: the value's name and some error number in brackets.
    EXPECT_TRUE(std::regex_match(boxes_.Lines()[0], std::regex("Error: big\\([0-9]+\\)"))) << boxes_.Lines()[0];
    // The refused value is missing altogether, while those before and after it are applied.
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T"), "ok=4:01000000 after=4:02000000");
}

TEST_F(BadInputTest, MillionContinuationLines)
{
    std::string bytes = kKey + "\"a\"=hex:";
    for (int i = 0; i < 1000000; ++i)
        bytes += "\\\r\n  05,";
    bytes += "06\r\n";
    // These continuations stand after the list has ended and carry no bytes. They must be passed
    // over without changing "a" or hiding the line for "b".
    for (int i = 0; i < 1000000; ++i)
        bytes += "\\\r\n";
    bytes += "\"b\"=dword:1\r\n";
    EXPECT_TRUE(Import(bytes));
    EXPECT_TRUE(boxes_.Lines().empty());
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"T", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"a", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    // A million bytes of 05 and the final 06.
    EXPECT_EQ(size, 1000001u);
    EXPECT_EQ(RegQueryValueExW(key, u"b", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(BadInputTest, InvalidShiftJis)
{
    StartDevice("ja_JP.UTF-8");
    // Lead bytes without their trail bytes, bytes no sequence starts with.
    // (A lead byte before "]" takes it as its trail byte: 81 7F is no pair.)
    std::string bytes = "[HKEY_CURRENT_USER\\T\\\x81\x7f]\r\n\"\x82\"=\"\x81\"\r\n\"\xff\xfe\"=\"\x9f\x7f\xa0\"\r\n"
                        "\"\xe0\"=\"\xfc\"\r\n";
    EXPECT_TRUE(Import(bytes));
    ExpectOnlyReaderMessages("invalid Shift-JIS");
    HKEY key = nullptr;
    DWORD subKeys = 0;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"T", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(subKeys, 1u);
}

TEST_F(BadInputTest, FileThatVanished)
{
    std::u16string path = WriteFile(folder_.Path(), "gone.reg", kKey);
    unlink((folder_.Path() + "/gone.reg").c_str());
    EXPECT_EQ(ApplyRegFile(path.c_str()), ImportResult::Refused);
    EXPECT_TRUE(boxes_.Lines().empty());
}

// The fatal errors end the process; a child shows the status, the line on
// standard error, and that what was applied before was committed.
class FatalTest : public BadInputTest {
protected:
    // Runs the import in a child process and returns its exit status, or -1 if it could not be
    // started or was ended by a signal. The device is stopped first because the child works on the
    // same directories, and started again afterwards so that the test can read what the child left
    // there. A null spareMib leaves that argument out.
    int RunChild(const std::string& file, const char* spareMib, std::string& errors)
    {
        device::Stop();
        std::string errorsPath = folder_.Path() + "/stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {READER_FATAL_IMPORT, DeviceDir(), RuntimeDir(), file};
        if (spareMib)
            args.push_back(spareMib);
        // Built only once args is complete: the pointers lead into its strings, and adding another
        // could move them.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        // With -1 here WIFEXITED is false, so a failed spawn is not mistaken for an exit.
        int status = -1;
        if (posix_spawn(&child, READER_FATAL_IMPORT, &actions, nullptr, argv.data(), environ) == 0)
            waitpid(child, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream in(errorsPath);
        std::stringstream text;
        text << in.rdbuf();
        errors = text.str();
        StartDevice("C");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(FatalTest, ReadErrorEndsTheProgramWithStatus2)
{
    std::string errors;
    // Reading a process's own memory file from its start fails with EIO.
    EXPECT_EQ(RunChild("/proc/self/mem", nullptr, errors), 2);
    EXPECT_EQ(errors, "input in flex scanner failed\n");
}

TEST_F(FatalTest, BufferThatCannotGrowEndsTheProgramAfterCommitting)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's reservations defeat an address-space limit";
#endif
    std::string bytes = kKey + "\"applied\"=dword:7\r\n[HKEY_CURRENT_USER\\T\\Sub]\r\n@=\"x\"\r\n";
    // A number has to be held whole, so 40 MiB of digits make the scanner's buffer grow until the
    // child's memory limit stops it.
    bytes.append(size_t(40) << 20, '1');
    std::u16string path = WriteFile(folder_.Path(), "huge.reg", bytes);
    std::string errors;
    EXPECT_EQ(RunChild(U8(path), "48", errors), 2);
    EXPECT_EQ(errors, "fatal error - scanner input buffer overflow\n");
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T"), "applied=4:07000000");
    // The name before the equals sign is empty because @ stands for the key's default value.
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T\\Sub"), "=1:78000000");
}

}  // namespace
}  // namespace qev::test
