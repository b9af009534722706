// The commands that change the registry, run through the main window as
// the user runs them: New Key and New value, Delete with its question,
// Rename by label editing, Cut, Copy and Paste, and Modify; the registry is
// checked afterwards.
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <qev/script.h>

#include "FrameHost.h"
#include "registry/registry.h"
#include "PaneHost.h"
#include "app/AppValues.h"
#include "registry/KeyPaths.h"
#include "resources/Commands.h"
#include "resources/EditorDialogs.h"

namespace qev::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Opens the path under HKEY_CURRENT_USER and closes the handle again, so nothing is left open
// between steps. Every failure to open counts as absent, not just a missing key.
bool KeyThere(const std::u16string& path)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A value's type and bytes; type 0 when it is missing.
struct Stored {
    DWORD type = 0;
    std::vector<BYTE> data;
    // Equality covers both the type and the bytes: a REG_DWORD of four zero bytes differs from a
    // REG_MULTI_SZ of the same four bytes.
    bool operator==(const Stored&) const = default;
};

// Asks for the value twice: the first call passes no buffer and gets the type and the size in
// bytes, the second fills a buffer of that size. A missing key and a missing value both come back
// as type 0 with no data, which is why the tests check a deletion with type 0.
Stored Read(const std::u16string& path, const std::u16string& name)
{
    Stored stored;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return stored;
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &stored.type, nullptr, &size) == ERROR_SUCCESS) {
        stored.data.resize(size);
        RegQueryValueExW(key, name.c_str(), nullptr, &stored.type, stored.data.data(), &size);
    } else {
        // The failed query may have written to the type, so it is set back to the 0 that stands
        // for a missing value.
        stored.type = 0;
    }
    RegCloseKey(key);
    return stored;
}

// Builds what Read returns for a REG_SZ value, with the terminator counted in the data. "red"
// gives (3 + 1) * 2 = 8 bytes and the empty string gives 2. The buffer starts zeroed and the copy
// leaves out the last two bytes, so these form the terminator.
Stored Text(const std::u16string& text)
{
    Stored stored{REG_SZ, std::vector<BYTE>((text.size() + 1) * 2, 0)};
    std::memcpy(stored.data.data(), text.data(), text.size() * 2);
    return stored;
}

// Stores the number as it lies in memory, low byte first, so 0x1234 reads back as 34 12 00 00.
void PutDword(const std::u16string& path, const std::u16string& name, DWORD value)
{
    PutValue(HKEY_CURRENT_USER, path, name, REG_DWORD, &value, sizeof value);
}

// Adds to the frame fixture the menu taps and the questions these tests put to the panes. The menu
// labels passed to Menu are English, so the tests that also run in Japanese reach their commands
// through the toolbar button, a posted command or keys instead.
class EditCommandTest : public FrameTest {
protected:
    // The menu bar's popup and one of its entries.
    std::vector<Step> Menu(const std::string& button, const std::string& entry)
    {
        // Two separate steps, because the entry can be tapped once the first tap has opened its
        // popup. Callers that need one flat list take elements 0 and 1 and add their own steps
        // after them.
        return {Do("tap-text \"" + button + "\""), Do("tap-text \"" + entry + "\"")};
    }
    // Reads the label from the tree control, so it shows what the user sees, whatever the registry
    // holds.
    std::string Selected() { return ItemLabel(Tree(), TreeView_GetSelection(Tree())); }
    // Whether an in-place edit of the pane is open, and its text.
    static std::string EditText(HWND pane)
    {
        // The label edit is a direct child of the tree or list, so the walk does not descend
        // further. Other child windows and a hidden edit are passed over.
        for (HWND child = GetWindow(pane, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            WCHAR name[32] = u"";
            GetClassNameW(child, name, 32);
            if (U8(name) != "Edit" || !IsWindowVisible(child))
                continue;
            return WindowText(child);
        }
        // A text of its own, so that a closed edit can be told from an open one that is empty.
        return "(none)";
    }
};

// The new key exists under its default name before the label edit ends, and the typed name then
// renames it. Numbers 1 and 2 are taken under Parent, so the edit must open with "New Key #3".
TEST_F(EditCommandTest, NewKeyTakesTheFirstFreeNumberAndTheTypedName)
{
    PutString(HKEY_CURRENT_USER, u"Parent", u"V", u"1");
    PutKey(HKEY_CURRENT_USER, u"Parent\\New Key #1");
    PutKey(HKEY_CURRENT_USER, u"Parent\\New Key #2");
    for (int n = 1; n <= 9; ++n)
        PutKey(HKEY_CURRENT_USER, u"Full\\New Key #" + U16(std::to_string(n)));
    ASSERT_TRUE(OpenFrame());

    // The parent has not been expanded yet: its own subkeys are listed once.
    HTREEITEM parent = TapKey(Tree(), {"HKEY_CURRENT_USER", "Parent"});
    std::string editing;
    // The text is read before typing, because the typed name replaces the proposed one.
    RunSteps(Frame(), {Menu("New", "Key"), {[&] { editing = EditText(Tree()); }, Do("type \"Named\""), Do("key Return")}});
    EXPECT_EQ(editing, "New Key #3");
    EXPECT_TRUE(KeyThere(u"Parent\\Named"));
    EXPECT_FALSE(KeyThere(u"Parent\\New Key #3"));
    // "Named" stands before the "New Key" entries, and each subkey appears once although the
    // parent was first expanded by the command itself.
    EXPECT_EQ(ChildLabels(Tree(), parent), (std::vector<std::string>{"Named", "New Key #1", "New Key #2"}));
    EXPECT_EQ(Selected(), "Named");

    // With all nine names taken, and on the device item, nothing is made.
    TapKey(Tree(), {"HKEY_CURRENT_USER", "Full"});
    RunSteps(Frame(), {Menu("New", "Key")});
    EXPECT_EQ(EditText(Tree()), "(none)");
    EXPECT_EQ(ChildLabels(Tree(), ExpandPath(Tree(), {"HKEY_CURRENT_USER", "Full"})).size(), 9u);
    // An empty path taps the top item of the tree, the device, which is no registry key.
    TapKey(Tree(), {});
    RunSteps(Frame(), {Menu("New", "Key")});
    EXPECT_EQ(EditText(Tree()), "(none)");
    EXPECT_EQ(Selected(), "My Device");
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// Each kind of value is made in a key of its own, so the free name and the row position are the
// same in every pass and just the type and data differ.
TEST_F(EditCommandTest, NewValuesTakeTheFirstFreeNameWithTheirInitialData)
{
    struct Case {
        const char* entry;
        const char* key;
        Stored initial;
    };
    // The initial data is the smallest for each type: a string is one two-byte terminator, a DWORD
    // four zero bytes, a binary value a single zero byte, and a multi string two terminators.
    const Case cases[] = {
        {"String", "K1", {REG_SZ, {0, 0}}},
        {"Dword", "K2", {REG_DWORD, {0, 0, 0, 0}}},
        {"Binary", "K3", {REG_BINARY, {0}}},
        {"Multi String", "K4", {REG_MULTI_SZ, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        const std::u16string key = u"Kinds\\" + U16(c.key);
        // Numbers 1 and 3 are taken and 2 is left free. A command that counted the values or went
        // on from the highest number would not give "New Value #2".
        PutString(HKEY_CURRENT_USER, key, u"New Value #1", u"one");
        PutString(HKEY_CURRENT_USER, key, u"New Value #3", u"three");
    }
    ASSERT_TRUE(OpenFrame());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::u16string key = u"Kinds\\" + U16(c.key);
        TapKey(Tree(), {"HKEY_CURRENT_USER", "Kinds", c.key});
        std::string editing;
        // Escape ends the name edit but does not undo the creation: the value stays under its
        // default name.
        RunSteps(Frame(), {Menu("New", c.entry), {[&] { editing = EditText(List()); }, Do("key Escape")}});
        EXPECT_EQ(editing, "New Value #2");
        EXPECT_EQ(Read(key, u"New Value #2"), c.initial);
        ASSERT_EQ(ListRows(List()).size(), 3u);
        // The new row is the last one, index 2, although its name would sort between #1 and #3.
        EXPECT_EQ(ListRows(List())[2][0], "New Value #2");
        EXPECT_EQ(SelectedRows(List()), std::vector<int>{2});
        EXPECT_EQ(GetFocus(), List());
    }

    // The typed name is the new value's name, from the list's popup too.
    TapKey(Tree(), {"HKEY_CURRENT_USER", "Kinds", "K2"});
    RECT client;
    GetClientRect(List(), &client);
    // The point lies 8 pixels above the bottom of the list, below its three rows, so the popup
    // that opens is the one with the New entries and not a row's.
    RunSteps(Frame(), {Hold(ScreenPoint(List(), 20, client.bottom - 8)),
                       {Do("tap-text \"New Dword\""), Do("type \"Count\""), Do("key Return")}});
    EXPECT_EQ(Read(u"Kinds\\K2", u"Count"), (Stored{REG_DWORD, {0, 0, 0, 0}}));
    // With #1 to #3 taken, the default name here is "New Value #4". Its absence shows that the
    // typed name replaced it and did not add a second value.
    EXPECT_EQ(Read(u"Kinds\\K2", u"New Value #4").type, 0u);

    // No key shown: nothing is made.
    TapKey(Tree(), {});
    RunSteps(Frame(), {Menu("New", "String")});
    EXPECT_TRUE(ListRows(List()).empty());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// Runs the same three deletions in each language: refused, confirmed, and confirmed on a root key.
// The focus is in the tree after TapKey, so the command takes the key and not a value.
TEST_F(EditCommandTest, DeleteAsksAndDeletesTheKeyOfTheFocusedTreeInEitherLanguage)
{
    struct Case {
        bool japanese;
        std::string line;
    };
    const Case cases[] = {
        {false, "Confirm Key Delete: Are you sure you want to delete this key?"},
        {true, "ｷｰの削除の確認: このｷｰを削除してよろしいですか?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RestartDevice("", c.japanese);
        PutString(HKEY_CURRENT_USER, u"Doomed\\Child\\Deep", u"V", u"1");
        ASSERT_TRUE(OpenFrame());
        RECT button{};
        // TB_GETRECT finds the button by its command id and gives its place within the toolbar.
        // ScreenPoint turns a spot 4 pixels inside the corner into the screen position that the
        // tap needs.
        SendMessageW(Frame().Toolbar().Handle(), TB_GETRECT, IDM_EDIT_DELETE, reinterpret_cast<LPARAM>(&button));
        const std::string deleteButton = ScreenPoint(Frame().Toolbar().Handle(), button.left + 4, button.top + 4);

        // No keeps the key, and the view is refreshed all the same.
        TapKey(Tree(), {"HKEY_CURRENT_USER", "Doomed"});
        // The answer has to be set before the steps run, since the question comes up while they
        // are running.
        boxes_.Answer(IDNO);
        RunSteps(Frame(), {{Do("tap " + deleteButton)}});
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{c.line});
        ASSERT_EQ(boxes_.Boxes().size(), 1u);
        EXPECT_EQ(boxes_.Boxes()[0].owner, Window());
        // MB_DEFBUTTON2 makes No the default button, so a stray Return does not delete the key.
        EXPECT_EQ(boxes_.Boxes()[0].type, UINT(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
        EXPECT_TRUE(KeyThere(u"Doomed\\Child\\Deep"));
        // The refresh leaves the selection on the top item, so the key must be tapped again before
        // the next delete.
        EXPECT_EQ(TreeView_GetSelection(Tree()), TreeView_GetRoot(Tree()));

        // Yes deletes the whole subtree; the status bar names it no more.
        boxes_.Clear();
        TapKey(Tree(), {"HKEY_CURRENT_USER", "Doomed"});
        boxes_.Answer(IDYES);
        RunSteps(Frame(), {{Do("tap " + deleteButton)}});
        EXPECT_EQ(boxes_.Boxes().size(), 1u);
        EXPECT_FALSE(KeyThere(u"Doomed"));
        EXPECT_EQ(StatusText(), "");
        EXPECT_EQ(ExpandPath(Tree(), {"HKEY_CURRENT_USER", "Doomed"}), nullptr);

        // A root key cannot go: the failure is told.
        boxes_.Clear();
        TapKey(Tree(), {"HKEY_CURRENT_USER"});
        boxes_.Answer(IDYES);
        RunSteps(Frame(), {{Do("tap " + deleteButton)}});
        // One box is the question, answered with Yes, and the second reports the failure.
        ASSERT_EQ(boxes_.Boxes().size(), 2u);
        EXPECT_EQ(U8(boxes_.Boxes()[1].text), c.japanese ? "ｷｰの削除に失敗しました" : "Failed delete a key");
        // The attempt on the root must also leave the keys below it in place.
        EXPECT_TRUE(KeyThere(u"Software"));
        boxes_.Clear();
        CloseFrame();
    }
}

// Each value holds its own name as data, so a row or value that got mixed up with another would
// show. With A, B and C selected, one confirmed Delete removes A and leaves the other two.
TEST_F(EditCommandTest, DeleteInTheFocusedListDeletesTheFirstSelectedValueOnly)
{
    for (const char16_t* name : {u"A", u"B", u"C"})
        PutString(HKEY_CURRENT_USER, u"Vals", name, name);
    ASSERT_TRUE(OpenFrame());
    TapKey(Tree(), {"HKEY_CURRENT_USER", "Vals"});
    // The focus decides what Delete means: with the list focused it takes a value, with the tree
    // focused the key.
    SetFocus(List());
    SelectRows(List(), {0, 1, 2});
    boxes_.Answer(IDNO);
    RunSteps(Frame(), {Menu("Edit", "Delete")});
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Confirm Value Delete: Are you sure you want to delete this value?"});
    EXPECT_EQ(ListRows(List()).size(), 3u);
    // The rows are not selected again: after No the selection still stands, and the second Delete
    // works on it.
    boxes_.Answer(IDYES);
    RunSteps(Frame(), {Menu("Edit", "Delete")});
    EXPECT_EQ(Read(u"Vals", u"A").type, 0u);
    EXPECT_EQ(Read(u"Vals", u"B"), Text(u"B"));
    EXPECT_EQ(ListRows(List()), (Rows{{"B", "\"B\""}, {"C", "\"C\""}}));
    // The tree still shows the key: no refresh after a value.
    EXPECT_EQ(Selected(), "Vals");
}

// Follows the key S\A through a rename to B, with a subkey below it and a sibling beside it, and
// then tries names that must change nothing.
TEST_F(EditCommandTest, RenamingAKeyMovesItsValuesAndSubkeys)
{
    PutString(HKEY_CURRENT_USER, u"S\\A", u"Colour", u"red");
    PutString(HKEY_CURRENT_USER, u"S\\A\\Sub", u"Deep", u"yes");
    PutString(HKEY_CURRENT_USER, u"S\\C", u"Colour", u"green");
    PutString(HKEY_CURRENT_USER, u"S\\C", u"Only", u"c");
    ASSERT_TRUE(OpenFrame());
    TapKey(Tree(), {"HKEY_CURRENT_USER", "S", "A"});
    RunSteps(Frame(), {Menu("Edit", "Rename"), {Do("type \"B\""), Do("key Return")}});
    EXPECT_FALSE(KeyThere(u"S\\A"));
    EXPECT_EQ(Read(u"S\\B", u"Colour"), Text(u"red"));
    EXPECT_EQ(Read(u"S\\B\\Sub", u"Deep"), Text(u"yes"));
    // This item is used again after the next rename, so S has to keep its place in the tree while
    // its children are renamed.
    HTREEITEM s = ExpandPath(Tree(), {"HKEY_CURRENT_USER", "S"});
    EXPECT_EQ(ChildLabels(Tree(), s), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Selected(), "B");
    EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\S\\B");
    EXPECT_EQ(ListRows(List()), (Rows{{"Colour", "\"red\""}}));

    // Its own name in another case: nothing changes, nothing is told.
    TapKey(Tree(), {"HKEY_CURRENT_USER", "S", "B"});
    // Registry names ignore case, so "b" finds the key itself. This must not be taken for a clash
    // with a sibling, and the label stays "B".
    RunSteps(Frame(), {Menu("Edit", "Rename"), {Do("type \"b\""), Do("key Return")}});
    EXPECT_EQ(ChildLabels(Tree(), s), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Read(u"S\\B", u"Colour"), Text(u"red"));

    // A root key keeps its name, and no key of the typed name appears;
    // a name with a backslash is refused and the label stays.
    TapKey(Tree(), {"HKEY_CURRENT_USER"});
    RunSteps(Frame(), {Menu("Edit", "Rename"), {Do("type \"Other\""), Do("key Return")}});
    EXPECT_EQ(Selected(), "HKEY_CURRENT_USER");
    EXPECT_FALSE(KeyThere(u"Other"));
    HTREEITEM b = TapKey(Tree(), {"HKEY_CURRENT_USER", "S", "B"});
    // Seen from S, the typed name spells the path of the existing key S\B\Sub, so a rename that
    // took it as a path would run into that key. The check after it makes sure that Sub is still
    // there.
    RunSteps(Frame(), {Menu("Edit", "Rename"), {Do("type \"B\\\\Sub\""), Do("key Return")}});
    EXPECT_TRUE(KeyThere(u"S\\B\\Sub"));
    EXPECT_EQ(ItemLabel(Tree(), b), "B");
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// One pass types the sibling's name in lower case and the other as it is stored, and both must
// clash with B.
TEST_F(EditCommandTest, RenamingAKeyOntoASiblingIsRefusedInEitherLanguage)
{
    struct Case {
        bool japanese;
        const char* typed;
        std::string line;
    } cases[] = {
        {false, "b", "Error: Cannot rename the key: a key with that name already exists."},
        {true, "B", "ｴﾗｰ: 同じ名前のｷｰが既にあるため、名前を変更できません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RestartDevice("", c.japanese);
        // Each pass starts without S, so nothing left from the one before can pass for a result.
        // The call may find no such key, and its result is not needed.
        RegDeleteKeyW(HKEY_CURRENT_USER, u"S");
        PutString(HKEY_CURRENT_USER, u"S\\B", u"Colour", u"red");
        PutString(HKEY_CURRENT_USER, u"S\\C", u"Colour", u"green");
        PutString(HKEY_CURRENT_USER, u"S\\C\\Sub", u"Deep", u"yes");
        ASSERT_TRUE(OpenFrame());
        TapKey(Tree(), {"HKEY_CURRENT_USER", "S", "C"});
        // The command is posted by its id, which does not depend on the menu's language. Posting
        // returns at once, so the following steps can type into the edit.
        RunSteps(Frame(), {{[&] { PostMessageW(Window(), WM_COMMAND, IDM_EDIT_RENAME, 0); },
                            Do(std::string("type \"") + c.typed + "\""), Do("key Return")}});
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(Read(u"S\\B", u"Colour"), Text(u"red"));
        EXPECT_EQ(Read(u"S\\C", u"Colour"), Text(u"green"));
        EXPECT_EQ(Read(u"S\\C\\Sub", u"Deep"), Text(u"yes"));
        // C has a subkey and B has none, so a Sub under B would show that the keys had been partly
        // merged before the refusal.
        EXPECT_FALSE(KeyThere(u"S\\B\\Sub"));
        HTREEITEM s = ExpandPath(Tree(), {"HKEY_CURRENT_USER", "S"});
        EXPECT_EQ(ChildLabels(Tree(), s), (std::vector<std::string>{"B", "C"}));
        EXPECT_EQ(Selected(), "C");
        EXPECT_EQ(ListRows(List()), (Rows{{"Colour", "\"green\""}}));
        boxes_.Clear();
        CloseFrame();
    }
}

// Checks after each command that the status bar and the list agree with the key selected in the
// tree, not with the one shown before the command.
TEST_F(EditCommandTest, TheListAndStatusBarShowTheKeyTheTreeSelectsAfterACommand)
{
    PutString(HKEY_CURRENT_USER, u"P", u"Parent value", u"p");
    PutString(HKEY_CURRENT_USER, u"P\\Q", u"Q value", u"q");
    ASSERT_TRUE(OpenFrame());
    struct Case {
        const char* what;
        std::vector<std::string> tapped;  // the key tapped first
        std::vector<Step> steps;
        std::string status;
        Rows rows;
    };
    // The cases share one registry and must run in this order. The first leaves "New Key #1",
    // which the second opens. The third creates "New Key #2" and renames it to "Typed", which
    // frees the number, so the cancelled edit of the fourth leaves a "New Key #2" again.
    const std::vector<Case> cases = {
        {"new key, default name", {"HKEY_CURRENT_USER", "P"}, {Menu("New", "Key")[0], Menu("New", "Key")[1], Do("key Return")},
         "HKEY_CURRENT_USER\\P\\New Key #1", {}},
        {"new string in the new key", {"HKEY_CURRENT_USER", "P", "New Key #1"}, {Menu("New", "String")[0],
         Menu("New", "String")[1], Do("key Return")}, "HKEY_CURRENT_USER\\P\\New Key #1", {{"New Value #1", "\"\""}}},
        {"new key, typed name", {"HKEY_CURRENT_USER", "P"}, {Menu("New", "Key")[0], Menu("New", "Key")[1],
         Do("type \"Typed\""), Do("key Return")}, "HKEY_CURRENT_USER\\P\\Typed", {}},
        {"new key, edit cancelled", {"HKEY_CURRENT_USER", "P"}, {Menu("New", "Key")[0], Menu("New", "Key")[1],
         Do("key Escape")}, "HKEY_CURRENT_USER\\P\\New Key #2", {}},
        {"rename", {"HKEY_CURRENT_USER", "P", "Q"}, {Menu("Edit", "Rename")[0], Menu("Edit", "Rename")[1],
         Do("type \"R\""), Do("key Return")}, "HKEY_CURRENT_USER\\P\\R", {{"Q value", "\"q\""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TapKey(Tree(), c.tapped);
        RunSteps(Frame(), {c.steps});
        EXPECT_EQ(StatusText(), c.status);
        EXPECT_EQ(ListRows(List()), c.rows);
    }
    // The string made in the second case belongs in the new key and not in P, its parent, which
    // was shown before it.
    EXPECT_EQ(Read(u"P\\New Key #1", u"New Value #1"), Text(u""));
    EXPECT_EQ(Read(u"P", u"New Value #1").type, 0u);

    // Delete: the tree selects another key, and the list shows that one.
    TapKey(Tree(), {"HKEY_CURRENT_USER", "P", "Typed"});
    boxes_.Answer(IDYES);
    RunSteps(Frame(), {Menu("Edit", "Delete")});
    EXPECT_FALSE(KeyThere(u"P\\Typed"));
    HKEY root = nullptr;
    WCHAR path[260] = u"";
    // The expected text is built from whatever key the tree has selected now, so the test does not
    // settle which key that is after a delete.
    Frame().KeyTree().GetSelectedKey(&root, path);
    WCHAR name[300] = u"";
    FormatKeyName(name, 300, root, path);
    EXPECT_EQ(StatusText(), U8(name));
    EXPECT_EQ(Frame().ValueList().GetKey(path), root);

    // Tap-and-hold selects the key under the stylus and leaves the list as it was.
    TapKey(Tree(), {"HKEY_CURRENT_USER", "P", "R"});
    HTREEITEM parent = ExpandPath(Tree(), {"HKEY_CURRENT_USER", "P"});
    RunSteps(Frame(), {Hold(ItemPoint(Tree(), parent)), {Do("key Escape")}});
    EXPECT_EQ(Selected(), "P");
    EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\P\\R");
    EXPECT_EQ(ListRows(List()), (Rows{{"Q value", "\"q\""}}));
}

// The bytes of 0x1234 must come through the rename as 34 12 00 00, and the new row shows them as
// hexadecimal and decimal, 00001234 (4660).
TEST_F(EditCommandTest, RenamingAValueKeepsItsTypeAndData)
{
    PutDword(u"Named", u"Old", 0x1234);
    PutString(HKEY_CURRENT_USER, u"Named", u"Other", u"x");
    ASSERT_TRUE(OpenFrame());
    TapKey(Tree(), {"HKEY_CURRENT_USER", "Named"});
    // The row popup's Rename edits the focused row, which becomes the only
    // selected one even when another was selected too.
    SelectRows(List(), {0, 1});
    RunSteps(Frame(), {Hold(RowPoint(List(), 0)), {Do("tap-text \"Rename\""), Do("type \"New\""), Do("key Return")}});
    EXPECT_EQ(Read(u"Named", u"Old").type, 0u);
    EXPECT_EQ(Read(u"Named", u"New"), (Stored{REG_DWORD, {0x34, 0x12, 0, 0}}));
    EXPECT_EQ(Read(u"Named", u"Other"), Text(u"x"));
    EXPECT_EQ(ListRows(List()), (Rows{{"New", "00001234 (4660)"}, {"Other", "\"x\""}}));

    // Onto another value's name: refused, both stay.
    SelectRows(List(), {0});
    // With the focus in the list, the menu's Rename edits the value's row and not the key's label.
    SetFocus(List());
    RunSteps(Frame(), {Menu("Edit", "Rename"), {Do("type \"Other\""), Do("key Return")}});
    EXPECT_EQ(Read(u"Named", u"New").type, DWORD(REG_DWORD));
    EXPECT_EQ(Read(u"Named", u"Other"), Text(u"x"));
    EXPECT_EQ(ListRows(List())[0][0], "New");
}

// While a label is being edited, the clipboard and undo keys must act on its text and must not
// start the frame's own Cut, Copy or Paste of values.
TEST_F(EditCommandTest, EditKeysInARenameBelongToTheEdit)
{
    PutString(HKEY_CURRENT_USER, u"Keys\\Sub", u"Old", u"x");
    ASSERT_TRUE(OpenFrame());
    // The cases build on each other, through the stored name and the clipboard. The first copies
    // "abc" and appends it, giving "abcabc". The second types "de" over that, undoes it, and
    // pastes the "abc" still on the clipboard, giving "abcabcabc". The third cuts "New" and pastes
    // it twice. The fourth cuts the "o" of "Two"; its ctrl+Insert has no selection to copy and
    // leaves "Tw".
    struct Case {
        const char* what;
        bool key;                     // renaming the key, else its value
        std::vector<std::string> commands;
        std::string editing;          // the edit's text after them, the rename still open
    } cases[] = {
        {"value", false, {"type \"abc\"", "key ctrl+a", "key ctrl+c", "key End", "key ctrl+v"}, "abcabc"},
        {"value undo", false, {"type \"de\"", "key ctrl+z", "key End", "key shift+Insert"}, "abcabcabc"},
        {"key", true, {"type \"New\"", "key shift+Home", "key ctrl+x", "key ctrl+v", "key ctrl+v"}, "NewNew"},
        {"key sel", true, {"type \"Two\"", "key shift+Left", "key shift+Delete", "key ctrl+Insert", "key End"}, "Tw"},
    };
    // Follows the key through its renames, so that the next case taps the name the key has by
    // then.
    std::string keyName = "Sub";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TapKey(Tree(), {"HKEY_CURRENT_USER", "Keys", keyName});
        if (!c.key) {
            SetFocus(List());
            SelectRows(List(), {0});
        }
        std::vector<Step> typing;
        for (const std::string& command : c.commands)
            typing.push_back(Do(command));
        std::string editing;
        // The edit has to be read before Return, which closes it.
        typing.push_back([&] { editing = EditText(c.key ? Tree() : List()); });
        typing.push_back(Do("key Return"));
        RunSteps(Frame(), {Menu("Edit", "Rename"), typing});
        EXPECT_EQ(editing, c.editing);
        if (c.key) {
            EXPECT_EQ(Selected(), c.editing);
            EXPECT_TRUE(KeyThere(u"Keys\\" + U16(c.editing)));
            keyName = c.editing;
        } else {
            EXPECT_EQ(ListRows(List()), (Rows{{c.editing, "\"x\""}}));
        }
        // No value was cut, copied or pasted on the way.
        EXPECT_TRUE(GetMenuState(Frame().Menu().Handle(), IDM_EDIT_PASTE, MF_BYCOMMAND) & MF_GRAYED);
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// The same keys inside the value editor must work on its text field, while the list behind it
// still has its row selected.
TEST_F(EditCommandTest, AnEditorsDataFieldCutsCopiesAndPastesText)
{
    PutString(HKEY_CURRENT_USER, u"Mod", u"Name", u"before");
    ASSERT_TRUE(OpenFrame());
    TapKey(Tree(), {"HKEY_CURRENT_USER", "Mod"});
    SelectRows(List(), {0});
    SetFocus(List());
    // The lambda runs as a step, when the editor is open and is the active window. Looking the
    // field up earlier would search the wrong window.
    auto focusData = [] { SetFocus(GetDlgItem(GetActiveWindow(), IDC_VALUE_DATA)); };
    // The text grows from "before": copying it and pasting at the end gives it twice, shift+Home
    // with shift+Delete cuts both, and two pastes of that make four.
    RunSteps(Frame(), {{Do("key Return"), focusData, Do("key ctrl+a"), Do("key ctrl+c"), Do("key End"),
                        Do("key ctrl+v"), Do("key shift+Home"), Do("key shift+Delete"), Do("key shift+Insert"),
                        Do("key shift+Insert"), Do("tap-text \"OK\"")}});
    EXPECT_EQ(Read(u"Mod", u"Name"), Text(u"beforebeforebeforebefore"));
    // A second row would mean that one of the paste keys had reached the frame and pasted a value.
    EXPECT_EQ(ListRows(List()).size(), 1u);
}

// Pasting into the key the values came from gives them new names, and the second paste of the same
// copy must count on from the first. Keys are used in place of menu entries, so the steps hold for
// both languages.
TEST_F(EditCommandTest, CopyPastesUnderCopyNamesInEitherLanguage)
{
    struct Case {
        bool japanese;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {false, {"A", "B", "Copy of A", "Copy of B", "Copy (2) of A", "Copy (2) of B"}},
        {true, {"A", "B", "ｺﾋﾟｰ ～ A", "ｺﾋﾟｰ ～ B", "ｺﾋﾟｰ (2) A", "ｺﾋﾟｰ (2) B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.japanese ? "Japanese" : "English");
        RestartDevice("", c.japanese);
        RegDeleteKeyW(HKEY_CURRENT_USER, u"K");
        PutString(HKEY_CURRENT_USER, u"K", u"A", u"a");
        PutDword(u"K", u"B", 7);
        ASSERT_TRUE(OpenFrame());
        TapKey(Tree(), {"HKEY_CURRENT_USER", "K"});
        SelectRows(List(), {0, 1});
        RunSteps(Frame(), {{Do("key ctrl+c"), Do("key ctrl+v"), Do("key ctrl+v")}});
        std::vector<std::string> names;
        for (const auto& row : ListRows(List()))
            names.push_back(row[0]);
        EXPECT_EQ(names, c.names);
        // Index 2 is the first copy of A and index 5 the second copy of B, so both pastes and both
        // types are checked.
        EXPECT_EQ(Read(u"K", U16(c.names[2])), Text(u"a"));
        EXPECT_EQ(Read(u"K", U16(c.names[5])), (Stored{REG_DWORD, {7, 0, 0, 0}}));
        EXPECT_TRUE(boxes_.Boxes().empty());
        CloseFrame();
    }
}

// Copy and Cut remember which values to take, and the data is read when Paste runs. The parts
// follow on from each other, since each leaves values in To that the next one meets.
TEST_F(EditCommandTest, PasteReadsTheDataNowAndCutMovesTheValues)
{
    PutString(HKEY_CURRENT_USER, u"From", u"A", u"old");
    PutString(HKEY_CURRENT_USER, u"From", u"B", u"b");
    PutKey(HKEY_CURRENT_USER, u"To");
    ASSERT_TRUE(OpenFrame());

    // Copied, changed, pasted elsewhere: the data of the paste's time.
    TapKey(Tree(), {"HKEY_CURRENT_USER", "From"});
    SelectRows(List(), {0});
    RunSteps(Frame(), {Menu("Edit", "Copy")});
    // Written straight to the registry behind the window's back, between the copy and the paste.
    PutString(HKEY_CURRENT_USER, u"From", u"A", u"new");
    TapKey(Tree(), {"HKEY_CURRENT_USER", "To"});
    RunSteps(Frame(), {Menu("Edit", "Paste")});
    EXPECT_EQ(Read(u"To", u"A"), Text(u"new"));
    EXPECT_EQ(ListRows(List()), (Rows{{"A", "\"new\""}}));

    // Cut and pasted into another key: the values move, and Paste is off.
    TapKey(Tree(), {"HKEY_CURRENT_USER", "From"});
    SelectRows(List(), {0, 1});
    RunSteps(Frame(), {Menu("Edit", "Cut")});
    // Cut alone removes nothing: the value goes from its old key once it has been pasted.
    EXPECT_EQ(Read(u"From", u"A"), Text(u"new"));
    TapKey(Tree(), {"HKEY_CURRENT_USER", "To"});
    RunSteps(Frame(), {Menu("Edit", "Paste")});
    EXPECT_EQ(Read(u"From", u"A").type, 0u);
    EXPECT_EQ(Read(u"From", u"B").type, 0u);
    // To already holds an A from the first paste, so the cut A arrives as "Copy of A" while B
    // keeps its name. That makes the three rows counted below.
    EXPECT_EQ(Read(u"To", u"Copy of A"), Text(u"new"));
    EXPECT_EQ(Read(u"To", u"B"), Text(u"b"));
    EXPECT_EQ(ListRows(List()).size(), 3u);
    EXPECT_TRUE(GetMenuState(Frame().Menu().Handle(), IDM_EDIT_PASTE, MF_BYCOMMAND) & MF_GRAYED);

    // A copied value gone before the paste: told once, nothing pasted.
    SelectRows(List(), {2});
    RunSteps(Frame(), {{Do("key ctrl+c")}});
    // The key is deleted and made again empty, so the place to paste into exists but the copied
    // value does not.
    RegDeleteKeyW(HKEY_CURRENT_USER, u"To");
    PutKey(HKEY_CURRENT_USER, u"To");
    RunSteps(Frame(), {{Do("key ctrl+v")}});
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Fatal: Can't copy registry value"});
    EXPECT_TRUE(ListRows(List()).empty());
}

// Looks at the cursor from inside the registry's clock, which runs in the middle of the operation.
// A check after the steps would come too late, when the arrow is back.
TEST_F(EditCommandTest, PasteAndKeyRenameShowTheWaitCursorFromTheirFirstWrite)
{
    for (const char16_t* name : {u"A", u"B", u"C"})
        PutString(HKEY_CURRENT_USER, u"From", name, name);
    PutKey(HKEY_CURRENT_USER, u"To");
    ASSERT_TRUE(OpenFrame());
    // The registry asks its clock first when a write opens a transaction.
    std::vector<std::string> firstWrites;
    // Returns a step, so the clock is put in place just before the key that starts the operation,
    // and earlier writes are not recorded.
    auto watch = [&](const char* what) {
        return Step([&firstWrites, what] {
            qev::registry::SetClock([&firstWrites, what, first = true]() mutable {
                // The flag lives in the clock itself and is true for its first call alone. Later
                // calls go straight on to the time, so each operation adds one line.
                if (std::exchange(first, false))
                    firstWrites.push_back(std::string(what) +
                                          (GetCursor() == LoadCursorW(nullptr, IDC_WAIT) ? ": wait" : ": arrow"));
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now().time_since_epoch());
            });
        });
    };
    TapKey(Tree(), {"HKEY_CURRENT_USER", "From"});
    SelectRows(List(), {0, 1, 2});
    RunSteps(Frame(), {{Do("key ctrl+c")}});
    TapKey(Tree(), {"HKEY_CURRENT_USER", "To"});
    RunSteps(Frame(), {{watch("paste after copy"), Do("key ctrl+v")}});
    TapKey(Tree(), {"HKEY_CURRENT_USER", "From"});
    SelectRows(List(), {0, 1, 2});
    RunSteps(Frame(), {{Do("key ctrl+x")}});
    TapKey(Tree(), {"HKEY_CURRENT_USER", "To"});
    RunSteps(Frame(), {{watch("paste after cut"), Do("key ctrl+v")}});
    SetFocus(Tree());
    // The watch comes after the typing and before Return, so the first write it sees belongs to
    // the rename.
    RunSteps(Frame(), {{[&] { PostMessageW(Window(), WM_COMMAND, IDM_EDIT_RENAME, 0); }, Do("type \"Renamed\""),
                        watch("key rename"), Do("key Return")}});
    // The installed clock refers to firstWrites, so it has to be taken out before that vector goes
    // away.
    qev::registry::SetClock({});
    EXPECT_EQ(firstWrites, (std::vector<std::string>{"paste after copy: wait", "paste after cut: wait",
                                                     "key rename: wait"}));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    // To received A, B and C from the copy, so the cut values came in as copies, and the rename
    // then carried them over to Renamed.
    EXPECT_EQ(Read(u"Renamed", u"Copy of C"), Text(u"C"));
    EXPECT_EQ(Read(u"From", u"A").type, 0u);
}

TEST_F(EditCommandTest, ModifyEditsTheFirstSelectedValueAndRewritesItsRow)
{
    PutDword(u"Mod", u"Count", 1);
    PutString(HKEY_CURRENT_USER, u"Mod", u"Name", u"before");
    // The size is in bytes: three characters and the terminator, at two bytes each, make 8.
    PutValue(HKEY_CURRENT_USER, u"Mod", u"Path", REG_EXPAND_SZ, u"%x%", 8);
    ASSERT_TRUE(OpenFrame());
    TapKey(Tree(), {"HKEY_CURRENT_USER", "Mod"});
    // Makes a step that replaces the editor's whole text. The text is captured by value because
    // the step runs after this call has returned, and the field is looked up then, when the editor
    // is the active window. EM_SETSEL from 0 to -1 selects everything, so the typing overwrites
    // it.
    auto typeData = [](const std::string& text) {
        return Step([text] {
            HWND edit = GetDlgItem(GetActiveWindow(), IDC_VALUE_DATA);
            SetFocus(edit);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            EXPECT_TRUE(device::RunCommand("type \"" + text + "\""));
        });
    };

    // A double tap opens the DWORD editor; OK writes the number.
    std::string title;
    RunSteps(Frame(), {{Do("double-tap " + RowPoint(List(), 0)), [&] { title = WindowText(GetActiveWindow()); },
                        typeData("1F"), Do("tap-text \"OK\"")}});
    EXPECT_NE(title, "Qev");
    // The editor takes the typed "1F" as hexadecimal, which is 31, and the row shows both forms.
    EXPECT_EQ(Read(u"Mod", u"Count"), (Stored{REG_DWORD, {0x1F, 0, 0, 0}}));
    EXPECT_EQ(ListRows(List())[0], (std::vector<std::string>{"Count", "0000001F (31)"}));
    EXPECT_EQ(GetFocus(), List());

    // The menu's Modify on two selected values edits the first; Cancel
    // writes nothing; the Enter key opens the editor too.
    SelectRows(List(), {1, 0});
    RunSteps(Frame(), {Menu("Edit", "Modify"), {typeData("2"), Do("tap-text \"Cancel\"")}});
    EXPECT_EQ(Read(u"Mod", u"Count"), (Stored{REG_DWORD, {0x1F, 0, 0, 0}}));
    SelectRows(List(), {1});
    SetFocus(List());
    RunSteps(Frame(), {{Do("key Return"), typeData("after"), Do("tap-text \"OK\"")}});
    EXPECT_EQ(Read(u"Mod", u"Name"), Text(u"after"));
    EXPECT_EQ(ListRows(List())[1], (std::vector<std::string>{"Name", "\"after\""}));

    // A type without an editor is told.
    SelectRows(List(), {2});
    RunSteps(Frame(), {Menu("Edit", "Modify")});
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Fatal: Unknown type"});
    EXPECT_EQ(GetFocus(), List());
}

}  // namespace
}  // namespace qev::test
