// The key routines on a fresh device registry: the recursive copy, moving
// (renaming) a key, the automatic names of new keys and the checks before a
// rename.
#include <string>
#include <vector>

#include <windows.h>

#include "RegTree.h"
#include "TestDevice.h"
#include "registry/KeyOps.h"
#include "registry/KeyPaths.h"

namespace {

using namespace qev::test;

// Checks the key routines by building small trees as lists of lines, calling one routine and
// comparing the dumped tree with an expected list, order included. Most tests walk a table of
// cases on one device, so what a case leaves behind matters to the next: some loops delete their
// keys, others take a new snapshot or depend on the order of the table. The copy is tested first,
// since a move is expected to act as a copy followed by a deletion, and a rename's preparation
// creates just the new key.
const HKEY NotARoot = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000004u));

// A key with values of several types, the default value, an empty subkey
// and a subtree three levels deep.
const Lines kSource = {
    "|Text|sz|hello",
    "||sz|default",
    "|Number|dword|26",
    "|Bytes|3|00 01 fe ff",
    "|Empty|3|",
    "|List|7|61 00 00 00 62 00 00 00 00 00",
    "|Odd|11|01 02 03",
    "Sub",
    "Sub|Inner|dword|4294967295",
    "Sub\\Deeper",
    "Sub\\Deeper\\Deepest",
    "Sub\\Deeper\\Deepest|Leaf|sz|leaf",
    "Lonely",
};

// Every test starts with the source tree below Software\T, next to which the tests put their own
// keys.
class KeyOpsTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        BuildTree(HKEY_CURRENT_USER, u"Software\\T\\Source", kSource);
    }
};

struct CopyCase {
    const char* label;
    HKEY destRoot;
    const char16_t* destPath;
};

// The first and the last case name the same key, once without and once with the closing backslash,
// so the loop has to remove each copy before the next case.
const CopyCase kCopyCases[] = {
    {"a new sibling", HKEY_CURRENT_USER, u"Software\\T\\Copy"},
    {"missing parents are created", HKEY_CURRENT_USER, u"Software\\T\\A\\B\\Copy"},
    {"another root", HKEY_LOCAL_MACHINE, u"Software\\Copy"},
    {"a destination ending in a backslash", HKEY_CURRENT_USER, u"Software\\T\\Copy\\"},
};

TEST_F(KeyOpsTest, CopyKeyRecursiveCopiesEveryValueAndSubkeyInOrder)
{
    for (const CopyCase& c : kCopyCases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(ERROR_SUCCESS, CopyKeyRecursive(HKEY_CURRENT_USER, u"Software\\T\\Source", c.destRoot, c.destPath));
        // The lists are compared in order, so a copy that holds everything but enumerates values
        // or subkeys differently fails as well.
        EXPECT_EQ(kSource, DumpTree(c.destRoot, c.destPath));
        EXPECT_EQ(kSource, DumpTree(HKEY_CURRENT_USER, u"Software\\T\\Source"));
        // Without this the last case would merge into the first one's copy and no longer test a
        // new key. Just the copy goes; the parents A and A\B made by the second case stay.
        ASSERT_EQ(ERROR_SUCCESS, DeleteSubKey(c.destRoot, c.destPath));
    }
}

// On a clash the source wins, and what exists at the destination alone stays. Neither list names
// "Sub" on a line of its own; building a value or key below it creates it.
TEST_F(KeyOpsTest, CopyKeyRecursiveMergesIntoAnExistingKey)
{
    BuildTree(HKEY_CURRENT_USER, u"Software\\T\\Small",
              {"|Text|sz|new", "|Add|dword|3", "Sub|Inner|dword|6", "Sub\\New"});
    BuildTree(HKEY_CURRENT_USER, u"Software\\T\\Dest",
              {"|Text|sz|old", "|Own|dword|1", "Sub|Inner|dword|5", "Sub|Mine|sz|m", "Other"});
    ASSERT_EQ(ERROR_SUCCESS,
              CopyKeyRecursive(HKEY_CURRENT_USER, u"Software\\T\\Small", HKEY_CURRENT_USER, u"Software\\T\\Dest"));
    // An overwritten value keeps its place and a new one goes to the end: Text turns from old to
    // new but stays first, while Add comes after Own. Inside Sub, Inner goes from 5 to 6 and Mine
    // is untouched.
    const Lines merged = {"|Text|sz|new",      "|Own|dword|1",  "|Add|dword|3", "Sub",
                          "Sub|Inner|dword|6", "Sub|Mine|sz|m", "Sub\\New",     "Other"};
    EXPECT_EQ(merged, DumpTree(HKEY_CURRENT_USER, u"Software\\T\\Dest"));
}

struct OverlapCase {
    const char* label;
    HKEY sourceRoot;
    const char16_t* sourcePath;
    HKEY destRoot;
    const char16_t* destPath;
    // Also selects the check: on an error the tree must be unchanged, on success the destination
    // must equal the source.
    LONG result;
};

// A copy into the key itself or its own subtree would feed on itself, and a
// copy onto a key above the source writes into the source while reading it.
const OverlapCase kOverlapCases[] = {
    {"into its own subkey", HKEY_CURRENT_USER, u"Software\\T\\Source", HKEY_CURRENT_USER,
     u"Software\\T\\Source\\Sub\\X", ERROR_INVALID_PARAMETER},
    {"onto itself", HKEY_CURRENT_USER, u"Software\\T\\Source", HKEY_CURRENT_USER, u"Software\\T\\Source",
     ERROR_INVALID_PARAMETER},
    {"onto itself in other letters", HKEY_CURRENT_USER, u"Software\\T\\Source", HKEY_CURRENT_USER,
     u"SOFTWARE\\t\\source", ERROR_INVALID_PARAMETER},
    {"into itself through a trailing backslash", HKEY_CURRENT_USER, u"Software\\T\\Source\\", HKEY_CURRENT_USER,
     u"Software\\T\\Source\\X", ERROR_INVALID_PARAMETER},
    {"onto the key above it", HKEY_CURRENT_USER, u"Software\\T\\Source\\Sub", HKEY_CURRENT_USER,
     u"Software\\T\\Source", ERROR_INVALID_PARAMETER},
    {"the root into its own subtree", HKEY_CURRENT_USER, u"", HKEY_CURRENT_USER, u"Software\\T\\Root",
     ERROR_INVALID_PARAMETER},
    {"a longer sibling's name is apart", HKEY_CURRENT_USER, u"Software\\T\\Source", HKEY_CURRENT_USER,
     u"Software\\T\\SourceCopy", ERROR_SUCCESS},
    {"the same path under another root is apart", HKEY_CURRENT_USER, u"Software\\T\\Source", HKEY_LOCAL_MACHINE,
     u"Software\\T\\Source\\X", ERROR_SUCCESS},
};

TEST_F(KeyOpsTest, CopyKeyRecursiveRefusesOverlappingKeysBeforeWriting)
{
    // Taken once for the whole table, which works because the refused cases come first. The
    // "longer sibling" case adds SourceCopy below Software\T, so a refused case placed after it
    // would differ from this snapshot.
    const Lines before = DumpTree(HKEY_CURRENT_USER, u"Software\\T");
    for (const OverlapCase& c : kOverlapCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.result, CopyKeyRecursive(c.sourceRoot, c.sourcePath, c.destRoot, c.destPath));
        if (c.result != ERROR_SUCCESS)
            EXPECT_EQ(before, DumpTree(HKEY_CURRENT_USER, u"Software\\T"));
        else
            EXPECT_EQ(DumpTree(c.sourceRoot, c.sourcePath), DumpTree(c.destRoot, c.destPath));
    }
}

// The names differ in a letter outside ASCII as well, Ä against ä, so folding A to Z alone would
// take them for two keys and let the copy into its own subtree through.
TEST_F(KeyOpsTest, OverlapComparesNamesThroughCaseFolding)
{
    BuildTree(HKEY_CURRENT_USER, u"Software\\T\\\u00C4rger", {"|V|dword|1"});
    EXPECT_TRUE(IsSameKey(HKEY_CURRENT_USER, u"Software\\T\\\u00C4rger", HKEY_CURRENT_USER,
                          u"software\\t\\\u00E4RGER"));
    // The same path under two roots is two keys.
    EXPECT_FALSE(IsSameKey(HKEY_CURRENT_USER, u"Software\\T\\A", HKEY_LOCAL_MACHINE, u"Software\\T\\A"));
    // A name that merely begins with the other is a different key.
    EXPECT_FALSE(IsSameKey(HKEY_CURRENT_USER, u"Software\\T\\A", HKEY_CURRENT_USER, u"Software\\T\\AB"));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, CopyKeyRecursive(HKEY_CURRENT_USER, u"Software\\T\\\u00C4rger",
                                                        HKEY_CURRENT_USER, u"Software\\T\\\u00E4rger\\In"));
    // The refusal has to come before the destination is created, not after.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\T\\\u00C4rger\\In"));
}

// A missing source must be noticed before the destination is made, or an empty Copy would remain.
TEST_F(KeyOpsTest, CopyKeyRecursiveErrorsLeaveNoDestination)
{
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              CopyKeyRecursive(HKEY_CURRENT_USER, u"Software\\T\\Missing", HKEY_CURRENT_USER, u"Software\\T\\Copy"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\T\\Copy"));
    // Which error a bad root gives is left open; it just must not be success. It is tried as
    // destination and then as source.
    EXPECT_NE(ERROR_SUCCESS, CopyKeyRecursive(HKEY_CURRENT_USER, u"Software\\T\\Source", NotARoot, u"Copy"));
    EXPECT_NE(ERROR_SUCCESS, CopyKeyRecursive(NotARoot, u"Source", HKEY_CURRENT_USER, u"Software\\T\\Copy"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\T\\Copy"));
}

// The registry holds keys 512 levels deep: a copy to a key 510 levels down
// cannot hold the source's subtree three levels deep.
TEST_F(KeyOpsTest, APartialCopyIsAnErrorAndAMoveThenKeepsTheOldKey)
{
    // One "D" plus 509 more from the loop gives 510 levels. The copy's Sub is then at level 511,
    // Sub\Deeper at 512, and Sub\Deeper\Deepest would need 513.
    std::u16string deep = u"D";
    for (int depth = 1; depth < 510; ++depth)
        deep += u"\\D";
    EXPECT_NE(ERROR_SUCCESS,
              CopyKeyRecursive(HKEY_CURRENT_USER, u"Software\\T\\Source", HKEY_LOCAL_MACHINE, deep.c_str()));
    const Lines partial = DumpTree(HKEY_LOCAL_MACHINE, deep);
    // The first and last lines are read next, which needs a list that is not empty.
    ASSERT_FALSE(partial.empty());
    EXPECT_EQ(kSource[0], partial[0]);
    // The last line is Lonely, which comes after Sub. The copy therefore goes on with the
    // remaining subkeys after a failure below Sub and still returns the error at the end.
    EXPECT_EQ(kSource.back(), partial.back());

    // The move meets the partial copy of the first call and fails at the same depth. Deleting the
    // source after such a result would lose Deepest and its value, so the source must still be
    // whole.
    EXPECT_NE(ERROR_SUCCESS, MoveKey(HKEY_CURRENT_USER, u"Software\\T\\Source", HKEY_LOCAL_MACHINE, deep.c_str()));
    EXPECT_EQ(kSource, DumpTree(HKEY_CURRENT_USER, u"Software\\T\\Source"));
}

struct MoveCase {
    const char* label;
    Lines before;        // the tree below Software\T\Parent, Old included
    const char16_t* from;
    const char16_t* to;  // both below Software\T\Parent
    LONG result;
    Lines after;
};

// In the sibling case Both exists on each side: the moved 1 replaces 9 but keeps its place in Sib,
// and V, new there, goes last. A move to the key's own name, in whatever letters, succeeds without
// changing anything; treating it as copy and delete would remove the key itself.
const MoveCase kMoveCases[] = {
    {"to a new name",
     {"Old|V|sz|v", "Old\\Sub|W|dword|2", "Keep"},
     u"Old", u"New", ERROR_SUCCESS,
     {"Keep", "New", "New|V|sz|v", "New\\Sub", "New\\Sub|W|dword|2"}},
    {"onto an existing sibling, which keeps its own and takes the rest",
     {"Old|V|sz|moved", "Old|Both|dword|1", "Old\\Sub|W|dword|2", "Sib|Both|dword|9", "Sib|Own|sz|own",
      "Sib\\Sub|X|dword|3", "Sib\\Mine"},
     u"Old", u"Sib", ERROR_SUCCESS,
     {"Sib", "Sib|Both|dword|1", "Sib|Own|sz|own", "Sib|V|sz|moved", "Sib\\Sub", "Sib\\Sub|X|dword|3",
      "Sib\\Sub|W|dword|2", "Sib\\Mine"}},
    {"to its own name", {"Old|V|sz|v"}, u"Old", u"Old", ERROR_SUCCESS, {"Old", "Old|V|sz|v"}},
    {"to its own name in other letters, which keeps its spelling", {"Old|V|sz|v"}, u"Old", u"OLD", ERROR_SUCCESS,
     {"Old", "Old|V|sz|v"}},
    {"into its own subtree", {"Old|V|sz|v"}, u"Old", u"Old\\In", ERROR_INVALID_PARAMETER, {"Old", "Old|V|sz|v"}},
    {"a missing key", {"Keep"}, u"Gone", u"New", ERROR_FILE_NOT_FOUND, {"Keep"}},
};

TEST_F(KeyOpsTest, MoveKeyCopiesThenDeletesTheOldKey)
{
    const std::u16string parent = u"Software\\T\\Parent";
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.label);
        // Each case describes the whole tree below Parent, so leftovers of the one before must go.
        // The first time there is no Parent yet, and the result is ignored.
        DeleteSubKey(HKEY_CURRENT_USER, parent.c_str());
        BuildTree(HKEY_CURRENT_USER, parent, c.before);
        EXPECT_EQ(c.result, MoveKey(HKEY_CURRENT_USER, (parent + u"\\" + c.from).c_str(), HKEY_CURRENT_USER,
                                    (parent + u"\\" + c.to).c_str()));
        EXPECT_EQ(c.after, DumpTree(HKEY_CURRENT_USER, parent));
    }
}

// A move to another root takes the whole tree along and removes the old key.
TEST_F(KeyOpsTest, MoveKeyAcrossRootsAndNeverARoot)
{
    ASSERT_EQ(ERROR_SUCCESS,
              MoveKey(HKEY_CURRENT_USER, u"Software\\T\\Source", HKEY_LOCAL_MACHINE, u"Software\\T\\Moved"));
    EXPECT_EQ(kSource, DumpTree(HKEY_LOCAL_MACHINE, u"Software\\T\\Moved"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\T\\Source"));

    // A root's deletion would count as success and leave it where it was.
    const Lines machine = DumpTree(HKEY_LOCAL_MACHINE, u"");
    // The refusal is checked from both sides: the source root's whole tree is unchanged and no
    // Copy was made under the other root.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, MoveKey(HKEY_LOCAL_MACHINE, u"", HKEY_USERS, u"Copy"));
    EXPECT_EQ(machine, DumpTree(HKEY_LOCAL_MACHINE, u""));
    EXPECT_FALSE(KeyExists(HKEY_USERS, u"Copy"));
}

struct NewKeyCase {
    const char* label;
    Lines existing;  // below Software\T\Parent
    LONG result;
    // The name expected in the buffer, empty when no name is free.
    const char* name;
};

// Names are tried from #1 upwards and the first one not taken wins, so with #1 and #3 present the
// result is #2. "New Key #10" is not among the nine and does not count as #1 either.
const NewKeyCase kNewKeyCases[] = {
    {"an empty key", {}, ERROR_SUCCESS, "New Key #1"},
    {"after #1 and #2", {"New Key #1", "New Key #2"}, ERROR_SUCCESS, "New Key #3"},
    {"the gap between #1 and #3", {"New Key #1", "New Key #3"}, ERROR_SUCCESS, "New Key #2"},
    {"names in other letters are taken", {"new key #1", "NEW KEY #2"}, ERROR_SUCCESS, "New Key #3"},
    {"other keys do not matter", {"Other", "New Key #10"}, ERROR_SUCCESS, "New Key #1"},
    {"all nine taken",
     {"New Key #1", "New Key #2", "New Key #3", "New Key #4", "New Key #5", "New Key #6", "New Key #7",
      "New Key #8", "New Key #9"},
     ERROR_ALREADY_EXISTS, ""},
};

TEST_F(KeyOpsTest, CreateNewKeyTakesTheFirstFreeOfNineNames)
{
    const std::u16string parent = u"Software\\T\\Parent";
    for (const NewKeyCase& c : kNewKeyCases) {
        SCOPED_TRACE(c.label);
        DeleteSubKey(HKEY_CURRENT_USER, parent.c_str());
        // The empty line stands for Parent itself, which has to exist even when a case lists no
        // keys below it.
        BuildTree(HKEY_CURRENT_USER, parent, {""});
        BuildTree(HKEY_CURRENT_USER, parent, c.existing);
        // Both buffers start with old text, so the checks below show that they are written in the
        // failing case too, where they must end up empty.
        WCHAR name[NameBufferSize] = u"stale";
        WCHAR path[NameBufferSize] = u"stale";
        EXPECT_EQ(c.result, CreateNewKey(HKEY_CURRENT_USER, parent.c_str(), name, path));
        EXPECT_EQ(c.name, U8(name));
        Lines expected = c.existing;
        if (c.result == ERROR_SUCCESS) {
            EXPECT_EQ(U8(parent) + "\\" + c.name, U8(path));
            // The new key is expected last because keys are listed in the order they were made,
            // not by name: the gap case gives #1, #3, #2.
            expected.push_back(c.name);
        } else {
            EXPECT_EQ("", U8(path));
        }
        EXPECT_EQ(expected, DumpTree(HKEY_CURRENT_USER, parent));
    }
}

TEST_F(KeyOpsTest, CreateNewKeyBelowARootAndBelowAVanishedKey)
{
    WCHAR name[NameBufferSize];
    WCHAR path[NameBufferSize];
    // Below a root the path is the name alone, with no backslash in front.
    ASSERT_EQ(ERROR_SUCCESS, CreateNewKey(HKEY_USERS, u"", name, path));
    EXPECT_EQ("New Key #1", U8(path));
    EXPECT_TRUE(KeyExists(HKEY_USERS, u"New Key #1"));

    // A parent that has vanished is reported and not created again along with the new key.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, CreateNewKey(HKEY_CURRENT_USER, u"Software\\T\\Gone", name, path));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\T\\Gone"));

    // The parent's path has 11 + 250 = 261 characters, and "\New Key #1" would make it 272, more
    // than the path buffer takes. The 250 letters themselves are a valid key name, so it is the
    // length of the path that is refused.
    std::u16string deep = u"Software\\T\\" + std::u16string(250, u'x');
    BuildTree(HKEY_CURRENT_USER, deep, {""});
    EXPECT_EQ(ERROR_FILENAME_EXCED_RANGE, CreateNewKey(HKEY_CURRENT_USER, deep.c_str(), name, path));
    // The length has to be checked before creating, or a key would be left whose path the caller
    // did not get.
    EXPECT_EQ(Lines{}, DumpTree(HKEY_CURRENT_USER, deep));
}

struct RenameNameCase {
    const char* label;
    // Held as a string object so that cases at the limit can be built by length: 255 characters
    // pass, 256 do not.
    std::u16string name;
    LONG result;
};

// Each renames Software\T\Renamed.
const RenameNameCase kRenameNameCases[] = {
    {"a new name", u"Fresh", ERROR_SUCCESS},
    {"its own name in another letter case", u"RENAMED", ERROR_SUCCESS},
    {"an existing sibling", u"Source", ERROR_ALREADY_EXISTS},
    {"an existing sibling in another letter case", u"source", ERROR_ALREADY_EXISTS},
    {"the longest key name", std::u16string(255, u'k'), ERROR_SUCCESS},
    {"empty", u"", ERROR_INVALID_NAME},
    {"one character too long", std::u16string(256, u'k'), ERROR_INVALID_NAME},
    {"a key further down", u"Source\\Inside", ERROR_INVALID_NAME},
    {"a trailing backslash", u"Fresh\\", ERROR_INVALID_NAME},
};

// The key's own name in other letters is accepted although such a key exists, while a sibling's
// name is refused in any letter case. A backslash makes the name invalid, even at the end, where
// "Fresh\" would otherwise lead to the key the first case made.
TEST_F(KeyOpsTest, PrepareKeyRenameChecksTheNameAndCreatesTheNewKey)
{
    BuildTree(HKEY_CURRENT_USER, u"Software\\T\\Renamed", {"|V|sz|v"});
    for (const RenameNameCase& c : kRenameNameCases) {
        SCOPED_TRACE(c.label);
        // Taken anew for each case, because the successful ones leave their new keys in place.
        const Lines before = DumpTree(HKEY_CURRENT_USER, u"Software\\T");
        // Twice the usual size: the longest name gives a path of 11 + 255 = 266 characters, and
        // the next test shows that 261 are already too many for a single one.
        WCHAR path[NameBufferSize * 2] = u"";
        EXPECT_EQ(c.result, PrepareKeyRename(HKEY_CURRENT_USER, u"Software\\T\\Renamed", u"Software\\T",
                                             c.name.c_str(), path, NameBufferSize * 2));
        if (c.result == ERROR_SUCCESS) {
            // The path carries the name as typed, so RENAMED comes back in capitals although the
            // existing key is spelled Renamed.
            EXPECT_EQ(u"Software\\T\\" + c.name, std::u16string(path));
            EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, path));
        } else {
            // A refused name must not leave a new key behind.
            EXPECT_EQ(before, DumpTree(HKEY_CURRENT_USER, u"Software\\T"));
        }
    }
    // Source was the target of the two sibling cases and must not have been touched by them.
    EXPECT_EQ(kSource, DumpTree(HKEY_CURRENT_USER, u"Software\\T\\Source"));
}

TEST_F(KeyOpsTest, PrepareKeyRenameRefusesWhatCannotBeHeldOrNoLongerExists)
{
    WCHAR path[NameBufferSize];
    // The name is valid by itself, but the joined path of 11 + 250 = 261 characters does not fit
    // the size passed in.
    EXPECT_EQ(ERROR_FILENAME_EXCED_RANGE,
              PrepareKeyRename(HKEY_CURRENT_USER, u"Software\\T\\Source", u"Software\\T",
                               std::u16string(250, u'k').c_str(), path, NameBufferSize));
    // With the parent gone the rename fails, and creating the new key must not bring the parent
    // back.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, PrepareKeyRename(HKEY_CURRENT_USER, u"Software\\Gone\\Old", u"Software\\Gone",
                                                     u"New", path, NameBufferSize));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Gone"));
    // An empty parent path means the key lies directly below the root, so the new path is just
    // "Top". Old is not built here, and the preparation succeeds all the same.
    ASSERT_EQ(ERROR_SUCCESS, PrepareKeyRename(HKEY_USERS, u"Old", u"", u"Top", path, NameBufferSize));
    EXPECT_EQ("Top", U8(path));
}

}  // namespace
