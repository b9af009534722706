// The whole start-up sequence in-process: WinMain on a fresh device.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "StartupSupport.h"
#include "TestDevice.h"
#include "app/AppValues.h"

namespace {

using qev::test::U16;
using qev::test::U8;

// Each test calls WinMain inside the test process through Start, then judges the run by its exit
// code, by the message boxes recorded in boxes_ and by whether the .reg file's key has appeared in
// the registry.
class WinMainTest : public qev::test::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // These globals outlive a single test, so they are cleared here; otherwise values left by
        // an earlier start could satisfy the checks made after WinMain returns.
        AppInstance = nullptr;
        AppName[0] = AppClassName[0] = 0;
        regFile_ = files_.Path() + "/start me.reg";
        std::ofstream(regFile_, std::ios::binary) << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Started]\r\n"
                                                     "\"Name\"=\"Value\"\r\n";
    }

    int Start(const std::string& commandLine)
    {
        // WinMain takes a writable command line, so the converted text needs a named string that
        // lives until the call returns.
        std::u16string line = U16(commandLine);
        return WinMain(GetModuleHandleW(nullptr), nullptr, line.data(), SW_SHOWNORMAL);
    }

    // The key's existence alone counts as imported; its "Name" value is not read.
    bool Imported()
    {
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Started", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    qev::test::TempDir files_;
    std::string regFile_;
};

TEST_F(WinMainTest, SilentImportSetsTheProcessWideValuesAndEndsWithZero)
{
    EXPECT_EQ(Start("-s \"" + regFile_ + "\""), 0);
    EXPECT_TRUE(Imported());
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(AppInstance, GetModuleHandleW(nullptr));
    EXPECT_EQ(U8(AppName), "Qev");
    EXPECT_EQ(U8(AppClassName), "Qevlorn");
    EXPECT_FALSE(IsJapanese);
    EXPECT_EQ(DpiX, 96);
    EXPECT_EQ(DpiY, 96);
}

TEST_F(WinMainTest, AnswerNoEndsWithOneAndImportsNothing)
{
    boxes_.Answer(IDNO);
    EXPECT_EQ(Start("\"" + regFile_ + "\""), 1);
    EXPECT_FALSE(Imported());
    ASSERT_EQ(boxes_.Lines().size(), 1u);
    EXPECT_EQ(boxes_.Lines()[0], "Cofirm: Do you impoort registry file '" + regFile_ + "'?");
}

TEST_F(WinMainTest, JapaneseDeviceSpeaksJapanese)
{
    // SetUp has already started a device, so this starts one again with a Japanese locale before
    // WinMain runs. No answer is queued, because a missing file is refused without a question.
    StartDevice("ja_JP.UTF-8");
    EXPECT_EQ(Start("missing.reg"), 1);
    EXPECT_TRUE(IsJapanese);
    ASSERT_EQ(boxes_.Lines().size(), 1u);
    EXPECT_EQ(boxes_.Lines()[0], "ｴﾗｰ: 'missing.reg'は存在しません");
}

TEST_F(WinMainTest, SecondStartOnlyBringsTheFirstCopyToTheFront)
{
    HWND window = qev::test::ShowWindowUnderCover(u"Qevlorn");
    // The mutex carries the same name as the window class. The holder lives until the test ends,
    // so all the starts below find a first copy running.
    qev::test::MutexHolder first(u"Qevlorn");
    // Nothing was imported when a file was named, and the exit code says so.
    const struct {
        std::string commandLine;
        int exitCode;
    } cases[] = {
        {"\"" + regFile_ + "\"", 1},
        {"-s \"" + regFile_ + "\"", 1},
        {"-s", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        // Puts the cover back in front before each start. Without this, the window raised by the
        // first case would still be in front and the later cases would pass even if Start raised
        // nothing.
        SetForegroundWindow(FindWindowW(u"Cover", nullptr));
        EXPECT_EQ(Start(c.commandLine), c.exitCode) << c.commandLine;
        EXPECT_EQ(GetForegroundWindow(), window) << c.commandLine;
        EXPECT_TRUE(boxes_.Boxes().empty()) << c.commandLine;
        EXPECT_FALSE(Imported()) << c.commandLine;
    }
}

}  // namespace
