// The device's language from its locale, and where its folders are.
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"
#include "system/system.h"

namespace {

// Its own name, so its cases stand apart from other suites' in CTest.
class LocaleTest : public qev::test::DeviceTest {};
using qev::test::TempDir;

// Japanese is recognised by its language part, with or without a country or encoding, and always
// gives code page 932, even when the locale names eucJP. Every other row falls back to US English
// and 1252; "jv_ID" shows that the first letter alone is not enough.
TEST_F(LocaleTest, LanguageAndCodePageFollowTheLocale)
{
    const struct {
        const char* locale;
        LANGID language;
        UINT codePage;
    } cases[] = {
        {"ja_JP.UTF-8", 0x0411, 932},
        {"ja", 0x0411, 932},
        {"ja_JP.eucJP", 0x0411, 932},
        {"en_US.UTF-8", 0x0409, 1252},
        {"de_DE", 0x0409, 1252},
        {"C", 0x0409, 1252},
        {"POSIX", 0x0409, 1252},
        {"jv_ID", 0x0409, 1252},
    };
    for (const auto& c : cases) {
        StartDevice(c.locale);
        EXPECT_EQ(GetUserDefaultLangID(), c.language) << c.locale;
        EXPECT_EQ(GetSystemDefaultLangID(), c.language) << c.locale;
        EXPECT_EQ(GetACP(), c.codePage) << c.locale;
    }
}

// Each case runs in its own process, so the environment is the test's.
class DeviceDefaultsTest : public ::testing::Test {
protected:
    // Removes the variables that could steer the device and points HOME at a temporary folder, so
    // defaults come out the same on every host and nothing lands in the user's real home.
    void SetUp() override
    {
        for (const char* name : {"QEV_DEVICE_DIR", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv(name);
        setenv("HOME", home_.Path().c_str(), 1);
    }
    // Runs before home_ is destroyed, so the device is stopped while its folder still exists.
    void TearDown() override { qev::device::Stop(); }

    TempDir home_;
};

// Each step sets a variable of higher rank with the opposite language, so the answer changes only
// if it really overrides the one before: LC_ALL over LC_MESSAGES over LANG. The environment is
// read at Start, hence the restart after each change.
TEST_F(DeviceDefaultsTest, LocaleVariablesInPosixOrder)
{
    setenv("LANG", "ja_JP.UTF-8", 1);
    qev::device::Start();
    EXPECT_EQ(GetUserDefaultLangID(), 0x0411);
    setenv("LC_MESSAGES", "en_GB.UTF-8", 1);
    qev::device::Start();
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    qev::device::Start();
    EXPECT_EQ(GetUserDefaultLangID(), 0x0411);
    setenv("LC_ALL", "", 1);  // an empty variable does not count
    qev::device::Start();
    EXPECT_EQ(qev::device::Current().locale, "en_GB.UTF-8");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    qev::device::Start();
    EXPECT_EQ(qev::device::Current().locale, "C");
}

TEST_F(DeviceDefaultsTest, DeviceFolderDefaultsAndIsCreated)
{
    qev::device::Start();
    std::string expected = home_.Path() + "/.local/share/qev-device";
    EXPECT_EQ(qev::device::Current().deviceDir, expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    struct stat info;
    ASSERT_EQ(stat(expected.c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type.
    EXPECT_EQ(info.st_mode & 0777, 0700u);  // the user's registry is the user's alone
    // The fallback lies in the shared /tmp, so the user id keeps the folders of different users
    // apart.
    EXPECT_EQ(qev::device::Current().runtimeDir, "/tmp/qev-device-" + std::to_string(getuid()));

    setenv("XDG_DATA_HOME", (home_.Path() + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home_.Path() + "/run").c_str(), 1);
    qev::device::Start();
    EXPECT_EQ(qev::device::Current().deviceDir, home_.Path() + "/data/qev-device");
    EXPECT_EQ(qev::device::Current().runtimeDir, home_.Path() + "/run/qev-device");

    // XDG_DATA_HOME is still set here, so this shows that QEV_DEVICE_DIR wins. Its value is the
    // device folder itself, with no "qev-device" added.
    setenv("QEV_DEVICE_DIR", (home_.Path() + "/own").c_str(), 1);
    qev::device::Start();
    EXPECT_EQ(qev::device::Current().deviceDir, home_.Path() + "/own");
    EXPECT_TRUE(std::filesystem::is_directory(home_.Path() + "/own"));
}

TEST_F(DeviceDefaultsTest, FirstPlatformCallStartsTheDevice)
{
    setenv("QEV_DEVICE_DIR", (home_.Path() + "/first").c_str(), 1);
    setenv("LANG", "ja_JP.UTF-8", 1);
    // Nothing has called Start: GetACP itself must start the device from the environment set
    // above.
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(qev::device::Current().deviceDir, home_.Path() + "/first");
}

TEST_F(LocaleTest, CallAfterStopBringsBackTheSameDevice)
{
    StartDevice("ja_JP.UTF-8");
    qev::device::Stop();
    // The restart keeps the options given before Stop, the locale as well as both folders, instead
    // of going back to the defaults.
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(qev::device::Current().deviceDir, DeviceDir());
    EXPECT_EQ(qev::device::Current().runtimeDir, RuntimeDir());
}

TEST_F(LocaleTest, RuntimeFolderMustBePrivate)
{
    EXPECT_EQ(qev::system::RuntimeDir(), RuntimeDir());
    struct stat info;
    ASSERT_EQ(stat(RuntimeDir().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The same folder was accepted a moment ago, so the mode has to be checked on each call and
    // not remembered. Others may now read it, and the answer becomes an empty path.
    chmod(RuntimeDir().c_str(), 0755);
    testing::internal::CaptureStderr();
    EXPECT_EQ(qev::system::RuntimeDir(), "");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The message must name the refused folder.
    EXPECT_NE(testing::internal::GetCapturedStderr().find(RuntimeDir()), std::string::npos);
}

TEST_F(LocaleTest, MissingRuntimeFolderIsMadePrivate)
{
    TempDir base;
    qev::device::Options options;
    options.deviceDir = DeviceDir();
    // Only the parent exists; the last folder has to be created, with mode 0700, by the time
    // RuntimeDir() answers with its path.
    options.runtimeDir = base.Path() + "/run";
    qev::device::Start(options);
    ASSERT_EQ(qev::system::RuntimeDir(), options.runtimeDir);
    struct stat info;
    ASSERT_EQ(stat(options.runtimeDir.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
