// Handles: the roots are always valid and never closed; closed, stale,
// foreign and forged handles fail cleanly; a handle whose key was deleted
// answers ERROR_KEY_DELETED.
#include <windows.h>

#include "RegistrySupport.h"
#include "TestDevice.h"

namespace qev::test {
namespace {

class RegistryHandlesTest : public DeviceTest {};

TEST_F(RegistryHandlesTest, RootsStayValidWhateverIsClosed)
{
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
        // Closing a root reports success but must change nothing. The query and the flush that
        // follow show that the root still works afterwards.
        EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
        DWORD subkeys = 0;
        EXPECT_EQ(RegQueryInfoKeyW(root, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        // The default registry has keys below each of these roots, so a count of zero would mean
        // that the root lost its contents.
        EXPECT_GT(subkeys, 0u);
        EXPECT_EQ(RegFlushKey(root), ERROR_SUCCESS);
    }
}

TEST_F(RegistryHandlesTest, BadHandlesFailWithInvalidHandle)
{
    // This handle was valid once, which makes it a different case from the made-up values in the
    // table: its slot has existed, but its use has ended.
    HKEY closed = CreateKey(HKEY_CURRENT_USER, u"Handles");
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    const HKEY bad[] = {
        nullptr,
        closed,
        reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000004u)),  // past the roots
        reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x00010001u)),  // a window handle's shape
        reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x6FFFFFFFu)),  // our tag, a slot never made
        reinterpret_cast<HKEY>(&closed),                              // an address
    };
    // Each bad handle goes through the same calls. Names such as "X" and "V" do not exist either,
    // so ERROR_INVALID_HANDLE also shows that the handle is checked before any name is looked up.
    for (HKEY key : bad) {
        HKEY opened = nullptr;
        DWORD size = 0, count = 0;
        WCHAR name[16];
        DWORD length = 16;
        // The loop body is the same for all entries, so the trace adds the handle's numeric value
        // to a failure message to tell which entry failed.
        SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(key));
        // An empty path is a valid request on a good handle and needs no lookup by name, so it
        // must not let a bad handle through.
        EXPECT_EQ(RegOpenKeyExW(key, u"", 0, KEY_ALL_ACCESS, &opened), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCreateKeyExW(key, u"X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegQueryValueExW(key, u"", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
        EXPECT_EQ(SetDword(key, u"V", 1), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteValueW(key, u"V"), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteKeyW(key, u"X"), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegFlushKey(key), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    }
}

// Closes one handle, then opens many more so that its slot can be used again. No new handle may
// equal the old one, otherwise a caller that kept the old value would reach a key it did not open.
TEST_F(RegistryHandlesTest, AReusedSlotDoesNotReviveAStaleHandle)
{
    HKEY stale = CreateKey(HKEY_CURRENT_USER, u"Stale");
    ASSERT_EQ(RegCloseKey(stale), ERROR_SUCCESS);
    std::vector<HKEY> open;
    for (int i = 0; i < 200; ++i) {
        HKEY key = CreateKey(HKEY_CURRENT_USER, u"Other");
        EXPECT_NE(key, stale);
        open.push_back(key);
        // Closing the odd rounds at once frees slots while the even ones stay taken: the handle of
        // round 1 is closed, those of rounds 0 and 2 stay open. Later rounds thus run with both
        // free and occupied slots.
        if (i % 2)
            RegCloseKey(key);
    }
    // Checked while 100 of the new handles are still open, so the old handle must fail even if its
    // slot is in use again.
    EXPECT_EQ(SetDword(stale, u"V", 1), ERROR_INVALID_HANDLE);
    // The step of 2 visits the even entries, the ones still open. The odd ones were closed in the
    // loop above, and a second close would fail with ERROR_INVALID_HANDLE.
    for (size_t i = 0; i < open.size(); i += 2)
        EXPECT_EQ(RegCloseKey(open[i]), ERROR_SUCCESS);
}

TEST_F(RegistryHandlesTest, RunningOutOfHandlesFailsCleanly)
{
    std::vector<HKEY> open;
    HKEY key = nullptr;
    LONG error = ERROR_SUCCESS;
    // Opens the same key over and over, since each open takes a handle of its own. The loop ends
    // at the first error, and that failed call also writes key, which until then held the last
    // good handle.
    while ((error = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Ident", 0, KEY_ALL_ACCESS, &key)) == ERROR_SUCCESS)
        open.push_back(key);
    EXPECT_EQ(error, ERROR_NOT_ENOUGH_MEMORY);
    // The failed open must clear the output, so that a caller who ignores the error does not go on
    // with the previous handle.
    EXPECT_EQ(key, nullptr);
    EXPECT_GE(open.size(), 65000u);
    // Giving back a single handle must be enough for the next open to succeed, so running out is
    // not a lasting state.
    ASSERT_EQ(RegCloseKey(open.back()), ERROR_SUCCESS);
    open.pop_back();
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Ident", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key, u"Name"), u"PocketPC");
    open.push_back(key);
    // With tens of thousands of handles, ASSERT ends the test at the first failure and does not
    // report each one.
    for (HKEY handle : open)
        ASSERT_EQ(RegCloseKey(handle), ERROR_SUCCESS);
}

TEST_F(RegistryHandlesTest, AHandleOfADeletedKeyAnswersKeyDeleted)
{
    HKEY parent = CreateKey(HKEY_CURRENT_USER, u"Doomed");
    HKEY child = CreateKey(HKEY_CURRENT_USER, u"Doomed\\Child");
    // The delete succeeds although handles on both keys are open. It names only the parent; the
    // child goes with the subtree, so both handles must give the same answer below.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Doomed"), ERROR_SUCCESS);
    for (HKEY key : {parent, child}) {
        HKEY opened = nullptr;
        DWORD size = 0;
        WCHAR name[16];
        DWORD length = 16;
        EXPECT_EQ(SetDword(key, u"V", 1), ERROR_KEY_DELETED);
        EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
        EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
        EXPECT_EQ(RegCreateKeyExW(key, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
                  ERROR_KEY_DELETED);
        // An empty path would give a new handle on a live key. On a deleted key it must fail, or
        // the caller would get a fresh handle to something that is gone.
        EXPECT_EQ(RegOpenKeyExW(key, u"", 0, KEY_ALL_ACCESS, &opened), ERROR_KEY_DELETED);
    }
    // Making the key again does not revive the old handles.
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, u"Doomed\\Child"));
    EXPECT_EQ(SetDword(child, u"V", 1), ERROR_KEY_DELETED);
    // A handle whose key is gone still belongs to its caller and is closed in the usual way; only
    // the calls that use the key fail.
    EXPECT_EQ(RegCloseKey(parent), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
}

TEST_F(RegistryHandlesTest, StoppingTheDeviceInvalidatesOpenHandles)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Session");
    ASSERT_EQ(SetDword(key, u"V", 1), ERROR_SUCCESS);
    // Starting the device again ends the session in which key was opened. The key itself is opened
    // again below, but the old handle must not carry over.
    StartDevice("C");
    HKEY again = CreateKey(HKEY_CURRENT_USER, u"Session");
    // If the new session handed out the same value, the write through the old handle below would
    // reach the new key.
    EXPECT_NE(again, key);
    EXPECT_EQ(SetDword(key, u"V", 2), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    RegCloseKey(again);
}

}  // namespace
}  // namespace qev::test
