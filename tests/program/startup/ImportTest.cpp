// The command-line import: the options, the question, the missing file
// and the import itself, with the user's answers recorded.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestDevice.h"
#include "app/AppValues.h"
#include "app/CommandLineImport.h"
#include "registry/KeyPaths.h"
#include "registry/registry.h"
#include "user/cursor.h"

namespace {

using qev::test::U16;
using qev::test::U8;

const char kSmallRegFile[] =
    "REGEDIT4\r\n\r\n"
    "[HKEY_CURRENT_USER\\Software\\Imported]\r\n"
    "\"Name\"=\"Value\"\r\n";

// Binary mode keeps the bytes as given, and the stream closes on return, so the file is complete
// before an import reads it.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The text of HKCU\Software\Imported "Name", empty when it is not there.
std::string ImportedValue()
{
    WCHAR text[64];
    if (ReadRegString(HKEY_CURRENT_USER, u"Software\\Imported", u"Name", text, 64) != ERROR_SUCCESS)
        return "";
    return U8(text);
}

class CommandLineImportTest : public qev::test::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        IsJapanese = false;
        // Both the folder's and the file's name contain a space, so the path stays one argument
        // only when it is quoted.
        regFile_ = files_.Path() + "/my files/import me.reg";
        mkdir((files_.Path() + "/my files").c_str(), 0700);
        WriteFile(regFile_, kSmallRegFile);
    }

    // The text with {F} replaced by the .reg file's path and {W} by the
    // path's first word.
    std::string Expand(std::string text) const
    {
        // Each pass searches from the start again; the loop ends because the inserted path does
        // not contain the mark itself.
        for (size_t at; (at = text.find("{F}")) != std::string::npos;)
            text.replace(at, 3, regFile_);
        for (size_t at; (at = text.find("{W}")) != std::string::npos;)
            text.replace(at, 3, regFile_.substr(0, regFile_.find(' ')));
        return text;
    }

    // Marks are expanded before the conversion, so the quotes around {F} in a case end up around
    // the real path.
    int Process(const std::string& commandLine)
    {
        return ProcessCommandLine(U16(Expand(commandLine)).c_str());
    }

    void TearDown() override
    {
        qev::registry::SetStoreRoom(qev::registry::kUnlimitedRoom);
        qev::registry::SetClock({});
        DeviceTest::TearDown();
    }

    qev::test::TempDir files_;
    std::string regFile_;
};

// One command line with the answers given to it and everything it should leave behind: the result,
// the boxes in order and the registry value.
struct ImportCase {
    const char* name;
    const char* commandLine;           // {F}: the .reg file, {W}: its first word
    std::vector<int> answers;          // the user's buttons, in order
    int result;
    std::vector<std::string> boxes;    // "caption: text", expanded likewise
    bool imported;
};

TEST_F(CommandLineImportTest, CommandLineImportAsksAndImports)
{
    // Compared letter for letter with the box's text, so it has to follow the program's wording
    // exactly.
    const std::string question = "Cofirm: Do you impoort registry file '{F}'?";
    // The first argument after the options is the file, even an empty one, and later arguments are
    // ignored. Unknown options do not stop the reading: in "-xq: -s" the x, q and colon are passed
    // over and -s still silences the question. An unterminated quote yields no argument, hence
    // NoFileNamed and not a missing file.
    const ImportCase cases[] = {
        {"no command line", "", {}, NoFileNamed, {}, false},
        {"options only", "-s -S", {}, NoFileNamed, {}, false},
        {"unterminated quote", "\"{F}", {}, NoFileNamed, {}, false},
        {"answer Yes", "\"{F}\"", {IDYES}, FileImported, {question}, true},
        {"answer No", "\"{F}\"", {IDNO}, FileRefused, {question}, false},
        {"silent", "-s \"{F}\"", {}, FileImported, {}, true},
        {"silent upper case", "-S \"{F}\"", {}, FileImported, {}, true},
        {"silent after unknown options", "-xq: -s \"{F}\"", {}, FileImported, {}, true},
        {"only the first file counts", "\"{F}\" other.reg", {IDYES}, FileImported, {question}, true},
        {"double hyphen ends the options", "-x -- -s", {}, FileRefused, {"Error: File '-s' is not exist."}, false},
        {"hyphen alone is a file", "-", {}, FileRefused, {"Error: File '-' is not exist."}, false},
        {"empty argument", "\"\" \"{F}\"", {}, FileRefused, {"Error: File '' is not exist."}, false},
        {"unquoted path with spaces", "{F}", {}, FileRefused, {"Error: File '{W}' is not exist."}, false},
    };
    for (const ImportCase& c : cases) {
        // Without this a value imported by an earlier case would make a later refusal look like an
        // import.
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Imported");
        boxes_.Clear();
        // Queued before the run, because the boxes are answered while ProcessCommandLine is still
        // working.
        for (int answer : c.answers)
            boxes_.Answer(answer);
        EXPECT_EQ(Process(c.commandLine), c.result) << c.name;
        std::vector<std::string> expected;
        for (const std::string& box : c.boxes)
            expected.push_back(Expand(box));
        EXPECT_EQ(boxes_.Lines(), expected) << c.name;
        EXPECT_EQ(ImportedValue(), c.imported ? "Value" : "") << c.name;
    }
}

TEST_F(CommandLineImportTest, BoxesHaveNoOwnerAndTheQuestionNoIcon)
{
    // Only the question needs an answer that matters; the second box merely reports the missing
    // file.
    boxes_.Answer(IDNO);
    Process("\"{F}\"");
    Process("missing.reg");
    ASSERT_EQ(boxes_.Boxes().size(), 2u);
    EXPECT_EQ(boxes_.Boxes()[0].owner, nullptr);
    // Compares the whole type, so any icon flag added to the question would fail here.
    EXPECT_EQ(boxes_.Boxes()[0].type, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(boxes_.Boxes()[1].owner, nullptr);
    EXPECT_EQ(boxes_.Boxes()[1].type, static_cast<UINT>(MB_OK | MB_ICONHAND));
}

TEST_F(CommandLineImportTest, JapaneseTexts)
{
    IsJapanese = true;
    boxes_.Answer(IDNO);
    EXPECT_EQ(Process("\"{F}\""), FileRefused);
    EXPECT_EQ(Process("missing.reg"), FileRefused);
    std::vector<std::string> expected = {
        "確認: ﾚｼﾞｽﾄﾘﾌｧｲﾙ '" + regFile_ + "'をｲﾝﾎﾟｰﾄしますか?",
        "ｴﾗｰ: 'missing.reg'は存在しません",
    };
    EXPECT_EQ(boxes_.Lines(), expected);
}

// A file that root, too, cannot read: write-only for everyone.
std::string UnreadableFile(const std::string& folder)
{
    if (geteuid() == 0)
        return "/proc/sys/vm/drop_caches";
    std::string path = folder + "/locked.reg";
    WriteFile(path, kSmallRegFile);
    chmod(path.c_str(), 0);
    return path;
}

// What cannot be read is refused before the question, in a box of its own;
// a FIFO is never opened, so nothing waits for a writer.
TEST_F(CommandLineImportTest, FilesThatCannotBeReadAreRefusedBeforeTheQuestion)
{
    std::string fifo = files_.Path() + "/pipe.reg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string refused[] = {files_.Path(), fifo, "/dev/null", UnreadableFile(files_.Path())};
    for (bool japanese : {false, true}) {
        IsJapanese = japanese;
        for (const std::string& path : refused) {
            boxes_.Clear();
            EXPECT_EQ(Process("\"" + path + "\""), FileRefused) << path;
            std::string expected = japanese ? "ｴﾗｰ: '" + path + "'を読み込めません" : "Error: Cannot read file '" + path + "'.";
            EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{expected}) << path;
        }
    }
}

// The exit code tells a script whether the file went in whole: 0 clean,
// 2 read with a problem reported (the lines before it stay), 1 not read.
TEST_F(CommandLineImportTest, ExitCodeTellsWhatBecameOfTheFile)
{
    const struct {
        const char* what;
        std::string file;
        int result;
        std::vector<std::string> boxes;
    } cases[] = {
        {"clean", kSmallRegFile, FileImported, {}},
        {"syntax error", std::string(kSmallRegFile) + "!\r\n\"b\"=dword:1\r\n", FileHadProblems,
         {"Error: syntax error"}},
        {"value without a key", "\"v\"=dword:1\r\n" + std::string(kSmallRegFile), FileHadProblems,
         {"Error: v(6)"}},
        {"unknown root", "[HKEY_NOWHERE]\r\n" + std::string(kSmallRegFile), FileHadProblems,
         {"Error: HKEY_NOWHERE -1"}},
        {"string not closed", std::string(kSmallRegFile) + "\"open\r\n", FileHadProblems,
         {"Debug: string not closed"}},
    };
    for (const auto& c : cases) {
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Imported");
        WriteFile(regFile_, c.file);
        boxes_.Clear();
        EXPECT_EQ(Process("-s \"{F}\""), c.result) << c.what;
        EXPECT_EQ(boxes_.Lines(), c.boxes) << c.what;
        EXPECT_EQ(ImportedValue(), "Value") << c.what;
    }
}

// A path too long for the 520-character box is shortened in its middle, so
// the sentence and the file's name stay whole.
TEST_F(CommandLineImportTest, LongPathsAreShortenedToFitTheBox)
{
    std::string dir = files_.Path();
    // Three folder names of 200 characters make the path longer than 600, well past the box's 520,
    // while each name stays within the usual 255-byte limit for one path component.
    for (int i = 0; i < 3; ++i) {
        dir += "/" + std::string(200, static_cast<char>('a' + i));
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    }
    // Moves {F} to the long path for the rest of the test.
    regFile_ = dir + "/long.reg";
    WriteFile(regFile_, kSmallRegFile);

    boxes_.Answer(IDYES);
    EXPECT_EQ(Process("\"{F}\""), FileImported);
    EXPECT_EQ(Process("\"{F}.missing\""), FileRefused);
    EXPECT_EQ(ImportedValue(), "Value");
    ASSERT_EQ(boxes_.Boxes().size(), 2u);

    // The third folder is named with the letter 'a' + 2, so "ccc" is the end of its name just
    // before the file's.
    const char* endings[] = {"ccc/long.reg'?", "ccc/long.reg.missing' is not exist."};
    const char* beginnings[] = {"Do you impoort registry file '", "File '"};
    for (int i = 0; i < 2; ++i) {
        std::string text = U8(boxes_.Boxes()[i].text);
        // 519 characters and the terminator fill the 520 exactly: no more of the path is cut than
        // needed.
        EXPECT_EQ(boxes_.Boxes()[i].text.size(), 519u) << text;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(text.rfind(beginnings[i] + files_.Path(), 0), 0u) << text;
        EXPECT_NE(text.find("..."), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - std::string(endings[i]).size()), endings[i]);
    }
}

TEST_F(CommandLineImportTest, WaitCursorIsShownWhileTheFileImports)
{
    WriteFile(regFile_, std::string(kSmallRegFile) + "not a value line\r\n");
    std::vector<bool> waitingAtBox;
    qev::device::SetMessageBoxHandler([&](const qev::device::MessageBoxRequest&) {
        waitingAtBox.push_back(qev::user::CurrentCursor() == LoadCursorW(nullptr, IDC_WAIT) &&
                               qev::user::CursorVisible());
        return IDOK;
    });
    int showCount = qev::user::CursorShowCount();
    EXPECT_EQ(Process("-s \"{F}\""), FileHadProblems);
    ASSERT_FALSE(waitingAtBox.empty());
    EXPECT_TRUE(waitingAtBox[0]);
    EXPECT_EQ(qev::user::CurrentCursor(), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(qev::user::CursorShowCount(), showCount);
    EXPECT_EQ(ImportedValue(), "Value");
}

// A .reg file of kFullKeys keys of kFullValues values each, every value
// big enough that the whole file does not fit the disk of the test below.
constexpr int kFullKeys = 200;
constexpr int kFullValues = 50;

std::string FullKeyName(int key)
{
    return "Software\\Full\\K" + std::to_string(1000 + key);
}

std::string BigRegFile()
{
    std::string file = "REGEDIT4\r\n";
    for (int key = 0; key < kFullKeys; ++key) {
        file += "\r\n[HKEY_CURRENT_USER\\" + FullKeyName(key) + "]\r\n";
        for (int value = 0; value < kFullValues; ++value)
            file += "\"v" + std::to_string(value) + "\"=\"" + std::string(200, char('a' + value % 26)) + "\"\r\n";
    }
    return file;
}

// How many values of the file stayed, when what stayed is its beginning:
// every key before the last one kept is whole, that one keeps its first
// values, and nothing after it is there; -1 otherwise.
int KeptPrefix()
{
    int kept = 0;
    bool ended = false;
    for (int key = 0; key < kFullKeys; ++key) {
        HKEY handle = nullptr;
        std::u16string path = U16(FullKeyName(key));
        bool exists = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &handle) == ERROR_SUCCESS;
        int values = 0;
        for (WCHAR name[32]; exists; ++values) {
            DWORD length = 32;
            if (RegEnumValueW(handle, DWORD(values), name, &length, nullptr, nullptr, nullptr, nullptr) != 0)
                break;
            if (U8(name) != "v" + std::to_string(values))
                return -1;
        }
        if (handle)
            RegCloseKey(handle);
        if (ended && exists)
            return -1;
        kept += values;
        ended = ended || !exists || values < kFullValues;
    }
    return kept;
}

// The disk fills up halfway through the file: the import stops at once with
// one box, keeps the file's beginning, and says so with its result.
TEST_F(CommandLineImportTest, AFullDiskStopsTheImportAndKeepsTheFilesBeginning)
{
    struct Case {
        bool japanese;
        const char* box;
    };
    const Case cases[] = {
        {false, "Error: Registry importing stopped: the disk is full."},
        {true, "ｴﾗｰ: ﾃﾞｨｽｸに空きがないため、ﾚｼﾞｽﾄﾘのｲﾝﾎﾟｰﾄを中止しました。"},
    };
    WriteFile(regFile_, BigRegFile());
    // Each registry call moves the clock on, so that the import commits
    // many times on its way, always at the same calls.
    std::chrono::milliseconds now{0};
    qev::registry::SetClock([&now] { return now += std::chrono::milliseconds(1); });
    for (const Case& c : cases) {
        IsJapanese = c.japanese;
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Full");
        HKEY flushed = nullptr;
        RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_ALL_ACCESS, &flushed);
        ASSERT_EQ(RegFlushKey(flushed), ERROR_SUCCESS);
        RegCloseKey(flushed);
        qev::registry::SetStoreRoom(48);
        boxes_.Clear();
        EXPECT_EQ(Process("-s \"{F}\""), FileHadProblems) << c.box;
        qev::registry::SetStoreRoom(qev::registry::kUnlimitedRoom);
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{c.box});
        int kept = KeptPrefix();
        EXPECT_GT(kept, 0) << c.box;
        EXPECT_LT(kept, kFullKeys * kFullValues) << c.box;
    }
    qev::registry::SetClock({});
}

// A store removed under the import refuses every write: the device says
// so in its one box and the import stops there instead of failing line by
// line.
TEST_F(CommandLineImportTest, ARemovedStoreStopsTheImportWithTheDevicesOneBox)
{
    WriteFile(regFile_, BigRegFile());
    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_ALL_ACCESS, &software), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(software), ERROR_SUCCESS);
    RegCloseKey(software);
    ASSERT_EQ(std::remove((DeviceDir() + "/registry.db").c_str()), 0);
    boxes_.Clear();
    EXPECT_EQ(Process("-s \"{F}\""), FileHadProblems);
    ASSERT_EQ(boxes_.Lines().size(), 1u) << boxes_.Lines().size() << " boxes, the last " << boxes_.Lines().back();
    EXPECT_EQ(boxes_.Lines()[0].rfind("Device registry: ", 0), 0u) << boxes_.Lines()[0];
    EXPECT_NE(boxes_.Lines()[0].find("the file was removed"), std::string::npos) << boxes_.Lines()[0];
}

}  // namespace
