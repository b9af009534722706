// Deleting and moving files by device path: what goes, what stays, and the
// error of each refusal.
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"

namespace {

using qev::test::DevicePath;
using qev::test::U8;

// Builds a folder of sample entries for every test and checks deletes and moves against it: plain
// files, a read-only file, a folder with a file in it, a pipe and a symbolic link. The tests pass
// device paths to the Win32 calls but look at the results through host paths, so a wrong path
// translation shows as well. Refusals are checked in tables that compare the last error and the
// entries' contents before and after. Each test starts from a fresh set, but within a test later
// steps build on earlier moves and deletes.
class FileMovesTest : public qev::test::DeviceTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first, as DeviceDir() is used on the next line.
        DeviceTest::SetUp();
        dir_ = DeviceDir() + "/files";
        qev::test::WriteFile(At("a.reg"), "old a");
        qev::test::WriteFile(At("b.reg"), "old b");
        qev::test::WriteFile(At("locked.reg"), "locked");
        // The mode is changed after writing, since the file could not be opened for writing
        // afterwards by an ordinary user.
        chmod(At("locked.reg").c_str(), 0444);
        qev::test::WriteFile(At("folder/inside.txt"), "inside");
        mkfifo(At("pipe").c_str(), 0600);
        symlink(At("b.reg").c_str(), At("link.reg").c_str());
    }

    std::string At(const std::string& name) const { return dir_ + "/" + name; }
    std::u16string Path(const std::string& name) const { return DevicePath(At(name)); }

    // The file's bytes, or "<missing>"; a folder or pipe is "<other>".
    std::string Contents(const std::string& name) const
    {
        struct stat info;
        // lstat looks at the entry itself, so a link counts as present even when its target is
        // gone. Reading further down does follow the link and gives the target's bytes.
        if (lstat(At(name).c_str(), &info) != 0)
            return "<missing>";
        if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
            return "<other>";
        std::ifstream in(At(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string dir_;
};

TEST_F(FileMovesTest, DeleteFileRemovesAFileAndRefusesTheRest)
{
    EXPECT_TRUE(DeleteFileW(Path("a.reg").c_str()));
    EXPECT_EQ(Contents("a.reg"), "<missing>");
    // Clearing the error first shows that the value read below was set by this call.
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(Path("a.reg").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // A link goes, what it names stays.
    EXPECT_TRUE(DeleteFileW(Path("link.reg").c_str()));
    EXPECT_EQ(Contents("link.reg"), "<missing>");
    EXPECT_EQ(Contents("b.reg"), "old b");
    // A host path names the same files.
    EXPECT_TRUE(DeleteFileW(qev::test::U16(At("b.reg")).c_str()));
    EXPECT_EQ(Contents("b.reg"), "<missing>");

    // The errors tell a missing name in an existing folder from a missing folder. A read-only
    // file, a folder and a pipe are all refused as access denied.
    const struct {
        std::u16string path;
        DWORD error;
        const char* stays;  // the entry that must be left as it was
    } cases[] = {
        {Path("a.reg"), ERROR_FILE_NOT_FOUND, nullptr},  // already gone
        {Path("no folder/a.reg"), ERROR_PATH_NOT_FOUND, nullptr},
        {Path("locked.reg"), ERROR_ACCESS_DENIED, "locked.reg"},
        {Path("folder"), ERROR_ACCESS_DENIED, "folder/inside.txt"},
        {Path("pipe"), ERROR_ACCESS_DENIED, "pipe"},
        {u"", ERROR_PATH_NOT_FOUND, nullptr},
    };
    for (const auto& c : cases) {
        // For the folder row this reads the file inside it, so a delete that emptied the folder
        // would be noticed.
        std::string before = c.stays ? Contents(c.stays) : "";
        SetLastError(0);
        EXPECT_FALSE(DeleteFileW(c.path.c_str())) << U8(c.path);
        EXPECT_EQ(GetLastError(), c.error) << U8(c.path);
        if (c.stays) {
            EXPECT_EQ(Contents(c.stays), before) << U8(c.path);
        }
    }
    // Null is an invalid parameter, while the empty string in the table is a path that is not
    // found.
    SetLastError(0);
    EXPECT_FALSE(DeleteFileW(nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(FileMovesTest, MoveFileRenamesAndMovesButNeverOntoATakenName)
{
    EXPECT_TRUE(MoveFileW(Path("a.reg").c_str(), Path("renamed.reg").c_str()));
    EXPECT_EQ(Contents("a.reg"), "<missing>");
    EXPECT_EQ(Contents("renamed.reg"), "old a");
    // Moving into another folder uses the same call as renaming; the file keeps its bytes.
    EXPECT_TRUE(MoveFileW(Path("renamed.reg").c_str(), Path("folder/moved.reg").c_str()));
    EXPECT_EQ(Contents("folder/moved.reg"), "old a");
    // A folder moves with what it holds.
    EXPECT_TRUE(MoveFileW(Path("folder").c_str(), Path("other").c_str()));
    EXPECT_EQ(Contents("other/inside.txt"), "inside");
    EXPECT_EQ(Contents("other/moved.reg"), "old a");

    // The first four rows have a taken target: a read-only file, a folder, a link, and a file in
    // the way of a folder. The other three lack the source or one of the parent folders.
    const struct {
        const char* from;
        const char* to;
        DWORD error;
    } cases[] = {
        {"b.reg", "locked.reg", ERROR_ALREADY_EXISTS},
        {"b.reg", "other", ERROR_ALREADY_EXISTS},
        {"b.reg", "link.reg", ERROR_ALREADY_EXISTS},
        {"other", "b.reg", ERROR_ALREADY_EXISTS},
        {"missing.reg", "new.reg", ERROR_FILE_NOT_FOUND},
        {"no folder/b.reg", "new.reg", ERROR_PATH_NOT_FOUND},
        {"b.reg", "no folder/new.reg", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // A name that does not exist reads as "<missing>" both times, so a target created by a
        // failed move is caught too.
        std::string from = Contents(c.from), to = Contents(c.to);
        SetLastError(0);
        EXPECT_FALSE(MoveFileW(Path(c.from).c_str(), Path(c.to).c_str())) << c.from << " -> " << c.to;
        EXPECT_EQ(GetLastError(), c.error) << c.from << " -> " << c.to;
        EXPECT_EQ(Contents(c.from), from) << c.from;
        EXPECT_EQ(Contents(c.to), to) << c.to;
    }
    // MoveFileExW without flags is MoveFileW.
    SetLastError(0);
    EXPECT_FALSE(MoveFileExW(Path("b.reg").c_str(), Path("locked.reg").c_str(), 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // An empty and a null name are refused on either side; only the refusal is checked, not the
    // error.
    for (const WCHAR* empty : {u"", static_cast<const WCHAR*>(nullptr)}) {
        EXPECT_FALSE(MoveFileW(empty, Path("new.reg").c_str()));
        EXPECT_FALSE(MoveFileW(Path("b.reg").c_str(), empty));
    }
    EXPECT_EQ(Contents("b.reg"), "old b");
}

TEST_F(FileMovesTest, MoveFileExReplacesOnlyAWritableFile)
{
    for (DWORD flags : {DWORD(MOVEFILE_REPLACE_EXISTING), DWORD(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)}) {
        // The source is written anew in each round because the move before it used it up.
        qev::test::WriteFile(At("new.tmp"), "new bytes");
        EXPECT_TRUE(MoveFileExW(Path("new.tmp").c_str(), Path("a.reg").c_str(), flags)) << flags;
        EXPECT_EQ(Contents("a.reg"), "new bytes");
        EXPECT_EQ(Contents("new.tmp"), "<missing>");
    }
    // A missing name is simply taken.
    EXPECT_TRUE(MoveFileExW(Path("a.reg").c_str(), Path("fresh.reg").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Contents("fresh.reg"), "new bytes");

    // The table needs an existing source again, and its refused moves must leave this one in place
    // for the rows that follow.
    qev::test::WriteFile(At("new.tmp"), "new bytes");
    // With the replace flag a taken target that cannot be replaced gives access denied, where
    // MoveFileW reports that it already exists. A folder may not replace a file either.
    const struct {
        const char* from;
        const char* to;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {"new.tmp", "locked.reg", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
        {"new.tmp", "folder", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
        {"new.tmp", "pipe", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
        {"folder", "b.reg", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
        {"new.tmp", "b.reg", 0x2, ERROR_INVALID_PARAMETER},  // copying to another volume is not offered
        {"missing.reg", "b.reg", MOVEFILE_REPLACE_EXISTING, ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        std::string from = Contents(c.from), to = Contents(c.to);
        SetLastError(0);
        EXPECT_FALSE(MoveFileExW(Path(c.from).c_str(), Path(c.to).c_str(), c.flags)) << c.from << " -> " << c.to;
        EXPECT_EQ(GetLastError(), c.error) << c.from << " -> " << c.to;
        EXPECT_EQ(Contents(c.from), from) << c.from;
        EXPECT_EQ(Contents(c.to), to) << c.to;
    }
    // The folder itself reads as "<other>" before and after, which says nothing about what it
    // holds, so its file is checked here.
    EXPECT_EQ(Contents("folder/inside.txt"), "inside");
}

}  // namespace
