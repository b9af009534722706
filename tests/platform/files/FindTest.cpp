// Folder listings: patterns, the fields of an entry, the end of a listing
// and the handle's life.
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"

namespace {

using qev::test::U16;
using qev::test::U8;
using qev::test::DevicePath;

// Every name a pattern finds, in the order the listing gives them; the
// error of the first call when it finds nothing.
std::vector<std::string> Find(const std::u16string& pattern, DWORD* error = nullptr)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    // Cleared first, so that an error code checked later was set by these calls and is not left
    // over from before.
    SetLastError(0);
    HANDLE search = FindFirstFileW(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) {
        if (error)
            *error = GetLastError();
        return names;
    }
    // FindFirstFileW has already filled data with the first entry, so the name is taken before the
    // next one is asked for.
    do
        names.push_back(U8(data.cFileName));
    while (FindNextFileW(search, &data));
    // The loop ends on any FALSE, so the code is what tells the end of the listing from a failure
    // halfway. It is read before FindClose, which could change it.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(search));
    return names;
}

class FindTest : public qev::test::DeviceTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, because docs_ is built from its DeviceDir().
        DeviceTest::SetUp();
        docs_ = DeviceDir() + "/docs";
        // Each file holds the four bytes of "data"; the size check in
        // AnEntryCarriesAttributesTimesAndSize counts on that.
        for (const char* name : {"a.reg", "B.REG", "notes.txt", "readme", "x.reg.bak", ".hidden", "レジストリ.reg"})
            qev::test::WriteFile(docs_ + "/" + name, "data");
        // mkdir makes only the last folder of a path, so docs_ has to exist by now.
        mkdir((docs_ + "/Sub").c_str(), 0755);
    }
    std::u16string In(const std::string& pattern) const { return DevicePath(docs_ + "/" + pattern); }

    std::string docs_;
};

TEST_F(FindTest, PatternsMatchWithoutRegardToCase)
{
    using Names = std::vector<std::string>;
    // The order matters, as whole vectors are compared: names sort without regard to case (a.reg,
    // B.REG; readme, Sub, x.reg.bak). The entries "." and ".." are not expected.
    const Names all = {".hidden", "a.reg", "B.REG", "notes.txt", "readme", "Sub", "x.reg.bak", "レジストリ.reg"};
    const struct {
        const char* pattern;
        Names names;
    } cases[] = {
        {"*.reg", {"a.reg", "B.REG", "レジストリ.reg"}},
        {"*.REG", {"a.reg", "B.REG", "レジストリ.reg"}},
        {"*.*", all},  // also the names without a dot
        {"*", all},
        {"?.reg", {"a.reg", "B.REG"}},
        {"?????.reg", {"レジストリ.reg"}},  // ? is one character, not one byte
        {"*.reg*", {"a.reg", "B.REG", "x.reg.bak", "レジストリ.reg"}},
        {"read*", {"readme"}},
        {"*e", {"readme"}},
        {"NOTES.TXT", {"notes.txt"}},  // a plain name finds the entry as it is spelt
        {"sub", {"Sub"}},
        {"*x*t", {"notes.txt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(In(c.pattern)), c.names) << c.pattern;
}

TEST_F(FindTest, NothingFoundTellsAMissingFileFromAMissingFolder)
{
    const struct {
        std::u16string pattern;
        DWORD error;
    } cases[] = {
        {In("??.reg"), ERROR_FILE_NOT_FOUND},
        {In("none.reg"), ERROR_FILE_NOT_FOUND},
        {In(""), ERROR_FILE_NOT_FOUND},  // a folder path ending in a backslash names no entry
        {In("no folder/*.reg"), ERROR_PATH_NOT_FOUND},
        {In("a.reg/*"), ERROR_PATH_NOT_FOUND},  // a file is no folder
        {u"", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // Find writes the error only when the first call fails, so a pattern that wrongly finds
        // something leaves 0 here and fails both checks.
        DWORD error = 0;
        EXPECT_TRUE(Find(c.pattern, &error).empty()) << U8(c.pattern);
        EXPECT_EQ(error, c.error) << U8(c.pattern);
    }
    WIN32_FIND_DATAW data;
    SetLastError(0);
    EXPECT_EQ(FindFirstFileW(nullptr, &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // A missing result buffer is refused as well; only the return value is checked here.
    EXPECT_EQ(FindFirstFileW(In("*").c_str(), nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(FindTest, AnEntryCarriesAttributesTimesAndSize)
{
    std::string big = docs_ + "/big.bin";
    qev::test::WriteFile(big, "");
    ASSERT_EQ(truncate(big.c_str(), 0x100000005LL), 0);  // sparse: five bytes past 4 GiB
    // Truncating by path needs write permission, so the mode changes after it. Setting explicit
    // times needs only ownership and still works on the read-only file.
    chmod(big.c_str(), 0444);
    // 2001-09-09 01:46:40 UTC, 1e9 seconds after 1970: 126444736000000000 in device time.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 5000000}};
    // The first element is the access time, the second the write time. 5000000 ns are 50000 units
    // of 100 ns, which is why the two values expected below differ by 50000.
    ASSERT_EQ(utimensat(AT_FDCWD, big.c_str(), times, 0), 0);

    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(In("BIG.*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(U8(data.cFileName), "big.bin");
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_READONLY));
    // 0x100000005 splits into a high half of 1 and a low half of 5.
    EXPECT_EQ(data.nFileSizeHigh, 1u);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    ULONGLONG write = (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    ULONGLONG access = (ULONGLONG(data.ftLastAccessTime.dwHighDateTime) << 32) | data.ftLastAccessTime.dwLowDateTime;
    EXPECT_EQ(write, 126444736000050000ull);
    EXPECT_EQ(access, 126444736000000000ull);
    // utimensat cannot set a creation time, so the test asks only that one is reported.
    EXPECT_NE(data.ftCreationTime.dwHighDateTime, 0u);
    EXPECT_TRUE(FindClose(search));

    const struct {
        const char* name;
        DWORD attributes;
    } cases[] = {
        {"Sub", FILE_ATTRIBUTE_DIRECTORY},
        {".hidden", FILE_ATTRIBUTE_HIDDEN},
        {"a.reg", FILE_ATTRIBUTE_NORMAL},
    };
    for (const auto& c : cases) {
        search = FindFirstFileW(In(c.name).c_str(), &data);
        ASSERT_NE(search, INVALID_HANDLE_VALUE) << c.name;
        // The comparison is exact: FILE_ATTRIBUTE_NORMAL stands alone, and the folder and the
        // hidden file carry no further bits.
        EXPECT_EQ(data.dwFileAttributes, c.attributes) << c.name;
        if (c.attributes & FILE_ATTRIBUTE_DIRECTORY)
            EXPECT_EQ(data.nFileSizeLow, 0u);
        else
            EXPECT_EQ(data.nFileSizeLow, 4u);
        FindClose(search);
    }
}

TEST_F(FindTest, TheListingIsASnapshotAndItsHandleDiesWithFindClose)
{
    WIN32_FIND_DATAW data;
    // Only notes.txt matches at this point, so the first call already uses up the whole listing.
    HANDLE search = FindFirstFileW(In("*.txt").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // The new name matches *.txt too, so a listing that read the folder live would return it from
    // the next call.
    qev::test::WriteFile(docs_ + "/later.txt", "x");  // made after the listing began
    SetLastError(0);
    EXPECT_FALSE(FindNextFileW(search, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_FALSE(FindNextFileW(search, &data));  // and stays at the end
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));

    EXPECT_TRUE(FindClose(search));
    // The table is filled after FindClose, so its first row holds a handle value that was valid a
    // moment ago.
    const struct {
        const char* what;
        HANDLE handle;
    } stale[] = {
        {"closed", search},
        {"invalid", INVALID_HANDLE_VALUE},
        {"null", nullptr},
    };
    for (const auto& c : stale) {
        // Cleared for each row, so the code left by the row before cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(FindNextFileW(c.handle, &data)) << c.what;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << c.what;
        EXPECT_FALSE(FindClose(c.handle)) << c.what;
    }
    // A handle of another kind is no listing, and FindClose leaves it open.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_FALSE(FindNextFileW(mutex, &data));
    EXPECT_FALSE(FindClose(mutex));
    EXPECT_TRUE(CloseHandle(mutex));
}

}  // namespace
