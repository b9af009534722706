// The store behind the registry: when writes commit, how processes share
// it, what survives a kill, and how faults of the file are answered.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sqlite3.h>
#include <windows.h>

#include "RegistrySupport.h"
#include "TestDevice.h"
#include "registry/registry.h"

// A forked child forgets the registry state it inherited, on purpose; a
// leak check of the child at its exit would only report that copy.
static bool inForkedChild = false;
// LeakSanitizer calls this hook by its unmangled C name at exit and skips the leak check when it
// returns nonzero. The flag is set after fork, in the child's own copy of memory, so the parent is
// still checked.
extern "C" int __lsan_is_turned_off() { return inForkedChild; }

namespace qev::test {
namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a caller starts the device on it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A line matches when part occurs anywhere in it, so callers can leave out what comes before or
// after the words they look for.
bool Contains(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

// Pairs this process, whose clock the test controls, with child processes on the same device
// folder. A child sees only what has reached the store, so comparing its answer with this
// process's own shows whether a write is still pending.
class RegistryStoreTest : public DeviceTest {
protected:
    // The registry's clock stands still unless the test moves it: pending
    // writes commit only when the test flushes them, however slowly it runs.
    void SetUp() override
    {
        DeviceTest::SetUp();
        // The clock reads now_ through this, so moving the time is just assigning to the field.
        // The fixture must outlive the clock, which is why TearDown takes it away again.
        registry::SetClock([this] { return now_; });
    }
    void TearDown() override
    {
        // Drops the function that holds this. Left in place, it would point at a destroyed fixture
        // once the test is over.
        registry::SetClock({});
        DeviceTest::TearDown();
    }
    std::string StorePath() const { return DeviceDir() + "/registry.db"; }
    // What another process reads for HKCU\Shared "Name".
    std::string ChildSees() const
    {
        std::vector<std::string> lines;
        // The exit code is ignored here because the output tells success and failure apart: "ok"
        // with the text, or "error" with the code, where 2 is ERROR_FILE_NOT_FOUND.
        RunChild(DeviceDir(), RuntimeDir(), {"query", "Shared", "Name"}, &lines);
        // Standard error joins the child's output, so the answer is taken from the last line and
        // earlier messages do not disturb it.
        return lines.empty() ? "" : lines.back();
    }
    std::chrono::milliseconds now_{0};
};

TEST_F(RegistryStoreTest, PendingWritesCommitAtIdleAndAtFlush)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Shared");
    // Commits the new key first, so that afterwards the value alone is pending and "error 2"
    // speaks of the value.
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, u"Name", u"idle"), ERROR_SUCCESS);
    EXPECT_EQ(ChildSees(), "error 2");
    device::Idle();
    EXPECT_EQ(ChildSees(), "ok idle");
    ASSERT_EQ(SetString(key, u"Name", u"flush"), ERROR_SUCCESS);
    // The child still reads the old text: a pending replacement leaves the committed value in
    // place until the flush.
    EXPECT_EQ(ChildSees(), "ok idle");
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_EQ(ChildSees(), "ok flush");
    RegCloseKey(key);
}

TEST_F(RegistryStoreTest, PendingWritesCommitOnTheFirstCallAfterTheDeadline)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Shared");
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    // The write happens at 1000, so its deadline is 1100. A deadline counted from the earlier
    // flush at 0 would already have passed and would show up as a commit at 1099.
    now_ = std::chrono::milliseconds(1000);
    ASSERT_EQ(SetString(key, u"Name", u"late"), ERROR_SUCCESS);
    now_ += std::chrono::milliseconds(99);
    // At 1099 the process reads its own pending value, and this call must not commit it, as the
    // child's answer on the next line proves.
    EXPECT_EQ(QueryString(key, u"Name"), u"late");
    EXPECT_EQ(ChildSees(), "error 2");
    now_ += std::chrono::milliseconds(1);
    // At exactly 1100 a mere query is enough to commit; no write, flush or idle is needed.
    EXPECT_EQ(QueryString(key, u"Name"), u"late");
    EXPECT_EQ(ChildSees(), "ok late");
    RegCloseKey(key);
}

TEST_F(RegistryStoreTest, WritesCommitWhenTheProcessExits)
{
    EXPECT_EQ(RunChild(DeviceDir(), RuntimeDir(), {"set", "Shared", "Name", "returned"}), 0);
    EXPECT_EQ(ChildSees(), "ok returned");
    // The status 3 must come back unchanged: committing during exit may not alter the code the
    // process ends with.
    EXPECT_EQ(RunChild(DeviceDir(), RuntimeDir(), {"set-exit", "Shared", "Name", "exited", "3"}), 3);
    EXPECT_EQ(ChildSees(), "ok exited");
}

TEST_F(RegistryStoreTest, AnotherProcessesCommitsAreSeenAtTheNextCall)
{
    HKEY shared = CreateKey(HKEY_CURRENT_USER, u"Shared");
    HKEY stay = CreateKey(HKEY_CURRENT_USER, u"Stay");
    ASSERT_EQ(SetString(shared, u"Name", u"mine"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(stay, u"Name", u"kept"), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(shared), ERROR_SUCCESS);
    // Reads the value before the child changes it, so that a remembered "mine" would be caught by
    // the next query.
    EXPECT_EQ(QueryString(shared, u"Name"), u"mine");

    ASSERT_EQ(RunChild(DeviceDir(), RuntimeDir(), {"set", "Shared", "Name", "theirs"}), 0);
    // The handle was opened before the child wrote, and it is neither reopened nor flushed; the
    // query itself has to notice the other process's commit.
    EXPECT_EQ(QueryString(shared, u"Name"), u"theirs");
    ASSERT_EQ(RunChild(DeviceDir(), RuntimeDir(), {"set", "Shared\\New", "Name", "x"}), 0);
    EXPECT_EQ(SubkeyNames(shared), std::vector<std::string>{"New"});

    ASSERT_EQ(RunChild(DeviceDir(), RuntimeDir(), {"delete", "Shared"}), 0);
    // The key behind this open handle is gone from the store. The write must fail and must not
    // bring the key back, which the KeyExists check then confirms.
    EXPECT_EQ(SetDword(shared, u"After", 1), ERROR_KEY_DELETED);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Shared"));
    EXPECT_EQ(QueryString(stay, u"Name"), u"kept");  // a handle of a key that still exists stays valid
    RegCloseKey(shared);
    RegCloseKey(stay);
}

TEST_F(RegistryStoreTest, TwoWritersWaitForEachOther)
{
    ChildProcess holder(DeviceDir(), RuntimeDir(), {"hold", "Held", "Name", "first"});
    // Reading both lines first makes sure the child has done its write before this process starts
    // its own.
    EXPECT_EQ(holder.ReadLine(), "set 0");
    EXPECT_EQ(holder.ReadLine(), "holding");
    // The child is released before this process writes, so the two may meet at the lock in either
    // order; both must succeed.
    holder.WriteLine("go");
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Mine");
    EXPECT_EQ(SetDword(key, u"V", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_EQ(holder.ReadLine(), "committed");
    EXPECT_EQ(holder.Wait(), 0);
    RegCloseKey(key);

    // Three processes now write at once, 200 values each. This process flushes after each value,
    // so it asks for the write lock again and again while the children do the same.
    ChildProcess one(DeviceDir(), RuntimeDir(), {"writes", "One", "200"});
    ChildProcess two(DeviceDir(), RuntimeDir(), {"writes", "Two", "200"});
    HKEY three = CreateKey(HKEY_CURRENT_USER, u"Three");
    for (int n = 0; n < 200; ++n) {
        ASSERT_EQ(SetDword(three, U16("v" + std::to_string(n)), DWORD(n)), ERROR_SUCCESS);
        ASSERT_EQ(RegFlushKey(three), ERROR_SUCCESS);
    }
    EXPECT_EQ(one.ReadLine(), "done 0");
    EXPECT_EQ(two.ReadLine(), "done 0");
    EXPECT_EQ(one.Wait(), 0);
    EXPECT_EQ(two.Wait(), 0);
    RegCloseKey(three);
    // The keys exist by now, so CreateKey merely opens them. A write lost in the contention would
    // leave fewer than 200 names, and "Held" has just the one value from the first part.
    for (const char16_t* path : {u"One", u"Two", u"Three", u"Held"}) {
        HKEY written = CreateKey(HKEY_CURRENT_USER, path);
        EXPECT_EQ(ValueNames(written).size(), std::u16string(path) == u"Held" ? 1u : 200u) << U8(path);
        RegCloseKey(written);
    }
}

// A process that wrote and then blocks outside the registry (here on its
// input) holds the write lock no longer than the commit delay: another
// process writes at once and sees what the first one wrote.
TEST_F(RegistryStoreTest, AWriterBlockedElsewhereLetsOthersWrite)
{
    ChildProcess blocked(DeviceDir(), RuntimeDir(), {"hold", "Held", "Name", "first"});
    EXPECT_EQ(blocked.ReadLine(), "set 0");
    EXPECT_EQ(blocked.ReadLine(), "holding");
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Mine");
    // Unlike in the test before, the child has not been told to go on yet, so this write must
    // succeed while the child is still waiting for its input.
    EXPECT_EQ(SetDword(key, u"V", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    HKEY held = CreateKey(HKEY_CURRENT_USER, u"Held");
    // Read before "go" is sent, so "first" was committed without the child being released.
    EXPECT_EQ(QueryString(held, u"Name"), u"first");
    blocked.WriteLine("go");
    EXPECT_EQ(blocked.ReadLine(), "committed");
    EXPECT_EQ(blocked.Wait(), 0);
    RegCloseKey(held);
    RegCloseKey(key);
}

TEST_F(RegistryStoreTest, AKilledWriterLeavesAPrefixOfItsWritesInOrder)
{
    {
        ChildProcess writer(DeviceDir(), RuntimeDir(), {"sequence", "Sequence"});
        // Reads progress up to "committed 499". ReadLine returns an empty string at the end of
        // output, so a child that ends early fails the test instead of looping forever.
        for (std::string line = writer.ReadLine(); line != "committed 499"; line = writer.ReadLine())
            ASSERT_FALSE(line.empty()) << "the writer ended early";
        // The child is not asked to stop, so the signal may hit it in the middle of a later write.
        // SIGKILL cannot be caught, so no exit handler gets to commit anything.
        writer.Kill(SIGKILL);
        EXPECT_EQ(writer.Wait(), 128 + SIGKILL);
    }
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Sequence");
    DWORD count = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    // Values 0 to 499 were reported as committed, which makes 500 the minimum; more may have been
    // committed before the signal arrived.
    EXPECT_GE(count, 500u);
    // Enumeration follows the order of writing, so the entry at index n must be named and numbered
    // n: index 7 is "000007" with data 7. A gap or a swap fails at the first index it touches.
    for (DWORD n = 0; n < count; ++n) {
        WCHAR name[16];
        // length and size are both input and output: the call replaces the capacities with the
        // actual sizes, so they are set afresh for each entry.
        DWORD length = 16, type = 0, data = 0, size = 4;
        ASSERT_EQ(RegEnumValueW(key, n, name, &length, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size),
                  ERROR_SUCCESS);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%06u", unsigned(n));
        ASSERT_EQ(U8(name), expected);
        ASSERT_EQ(data, n);
    }
    RegCloseKey(key);
    // Stops the device before SQLite opens the file directly, so the check looks at the store as
    // it was left on disk.
    device::Stop();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(StorePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(check);
    sqlite3_close(db);
}

TEST_F(RegistryStoreTest, AForkedChildLeavesItsParentsOpenStoreAlone)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Shared");
    ASSERT_EQ(SetString(key, u"Name", u"parent"), ERROR_SUCCESS);  // pending in the parent
    // Neither the key nor the value has been flushed, so the child inherits a copy of both pending
    // writes along with the open store.
    pid_t pid = fork();
    if (pid == 0) {
        inForkedChild = true;
        HKEY opened = nullptr;
        // The child may not use the inherited store at all, not even for the key its parent has
        // just created.
        LONG error = RegOpenKeyExW(HKEY_CURRENT_USER, u"Shared", 0, KEY_ALL_ACCESS, &opened);
        std::exit(error == ERROR_REGISTRY_IO_FAILED ? 0 : 1);  // the exit handler must not commit the parent's writes
    }
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Had the child's exit committed its copy, the value would be readable here.
    EXPECT_EQ(ChildSees(), "error 2");
    // The parent's pending write must have survived the child's end and still commit normally.
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_EQ(ChildSees(), "ok parent");
    RegCloseKey(key);
}

// The box speaks the device's language; standard error stays English.
TEST_F(RegistryStoreTest, ADamagedOrForeignFileIsReportedAndLeftAlone)
{
    // line is sought in standard error, boxStart must open the message box's text, and boxLine may
    // stand anywhere in it.
    struct Case {
        const char* what;
        std::string bytes;
        const char* locale;
        const char* line;
        std::string boxStart;
        const char* boxLine;
    };
    std::string foreign;
    {
        // Builds a healthy SQLite database with someone else's table. SQLite itself has no
        // complaint about such a file, so it must be reported differently from a damaged one.
        TempDir dir;
        sqlite3* db = nullptr;
        sqlite3_open((dir.Path() + "/other.db").c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES ('mine');", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        foreign = ReadFile(dir.Path() + "/other.db");
    }
    const std::string english = "Device registry: The device registry " + StorePath() + " cannot be used: ";
    const std::string japanese = "ﾃﾞﾊﾞｲｽのﾚｼﾞｽﾄﾘ: ﾃﾞﾊﾞｲｽのﾚｼﾞｽﾄﾘ " + StorePath() + " は使用できません: ";
    // Two blocks of 4096 equal bytes, without the header that marks a SQLite file.
    const std::string garbage(8192, '\x42');
    const Case cases[] = {
        {"garbage", garbage, "C", "damaged", english, "damaged"},
        {"foreign", foreign, "C", "not a device registry", english, "not a device registry"},
        {"garbage, Japanese", garbage, "ja_JP.UTF-8", "damaged", japanese, "ﾌｧｲﾙが壊れているか"},
        {"foreign, Japanese", foreign, "ja_JP.UTF-8", "not a device registry", japanese,
         "ﾃﾞﾊﾞｲｽのﾚｼﾞｽﾄﾘのﾌｧｲﾙではありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The device is stopped while the file is exchanged, so the next start meets the new bytes
        // and no open connection.
        device::Stop();
        WriteFile(StorePath(), c.bytes);
        StartDevice(c.locale);
        // Forgets the boxes of the case before, so that the count below covers this case alone.
        boxes_.Clear();
        testing::internal::CaptureStderr();
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Ident", 0, KEY_ALL_ACCESS, &key), ERROR_REGISTRY_CORRUPT);
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_REGISTRY_CORRUPT);
        // Even a flush with nothing to write reports the fault, so a program cannot take success
        // as a sign that its data is stored.
        EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_REGISTRY_CORRUPT);
        std::string told = testing::internal::GetCapturedStderr();
        // Three failed calls, but a single line: the fault is reported by the first one and not
        // repeated.
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_NE(told.find(StorePath()), std::string::npos) << told;
        EXPECT_NE(told.find(c.line), std::string::npos) << told;
        // The user is told as well, once, by the first call.
        ASSERT_EQ(boxes_.Lines().size(), 1u);
        // Searching backwards from position 0 can match only at position 0, so this tests for a
        // prefix.
        EXPECT_EQ(boxes_.Lines()[0].rfind(c.boxStart, 0), 0u) << boxes_.Lines()[0];
        EXPECT_NE(boxes_.Lines()[0].find(c.boxLine), std::string::npos) << boxes_.Lines()[0];
        EXPECT_EQ(boxes_.Boxes()[0].type, UINT(MB_OK | MB_ICONERROR));
        device::Stop();
        // Compared after the stop, so that a write at shutdown would be noticed too. The file must
        // be the same byte for byte.
        EXPECT_TRUE(ReadFile(StorePath()) == c.bytes);
    }
}

TEST_F(RegistryStoreTest, DamagedPagesFailCallsWithoutLosingTheFile)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Before");
    ASSERT_EQ(SetDword(key, u"V", 1), ERROR_SUCCESS);
    RegCloseKey(key);
    device::Stop();
    std::string bytes = ReadFile(StorePath());
    // The damage starts at byte 4096; a shorter file would leave nothing to damage and the test
    // would prove nothing.
    ASSERT_GT(bytes.size(), 4096u);
    // Keeps the first 4096 bytes, and with them the SQLite header, so the file still looks like a
    // database. The rest becomes a pattern cut to one byte: 0 at 4096, 7 at 4097, 14 at 4098.
    for (size_t i = 4096; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    WriteFile(StorePath(), bytes);
    StartDevice("C");
    testing::internal::CaptureStderr();
    key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Before", 0, KEY_ALL_ACCESS, &key), ERROR_REGISTRY_CORRUPT);
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find(StorePath()), std::string::npos) << told;
    device::Stop();
    // Only the undamaged start is compared: it must still be there after the failed call, so the
    // file was neither replaced nor emptied.
    EXPECT_EQ(ReadFile(StorePath()).substr(0, 4096), bytes.substr(0, 4096));
}

// Runs the child as an ordinary user when the tests run as root, who may
// write anywhere.
std::vector<std::string> AsOrdinaryUser(std::vector<std::string> args)
{
    // The option goes before the command and its arguments, which keep their order.
    if (geteuid() == 0)
        args.insert(args.begin(), "--nobody");
    return args;
}

TEST_F(RegistryStoreTest, AReadOnlyStoreIsReadButNotChanged)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Shared");
    ASSERT_EQ(SetString(key, u"Name", u"kept"), ERROR_SUCCESS);
    RegCloseKey(key);
    device::Stop();
    std::string before = ReadFile(StorePath());
    TempDir runtime;
    // The child may run as another user, so its runtime folder must be writable for all.
    chmod(runtime.Path().c_str(), 0777);
    chmod(StorePath().c_str(), 0444);
    // The folder is closed as well, because SQLite creates its journal beside the database and
    // needs write permission there.
    chmod(DeviceDir().c_str(), 0555);

    std::vector<std::string> lines;
    EXPECT_EQ(RunChild(DeviceDir(), runtime.Path(), AsOrdinaryUser({"query", "Shared", "Name"}), &lines), 0);
    EXPECT_TRUE(Contains(lines, "ok kept")) << testing::PrintToString(lines);
    lines.clear();
    RunChild(DeviceDir(), runtime.Path(), AsOrdinaryUser({"set", "Shared", "Name", "changed"}), &lines);
    // 5 is ERROR_ACCESS_DENIED: the write is refused at once, while the query above succeeded on
    // the same store.
    EXPECT_TRUE(Contains(lines, "set 5"));
    EXPECT_TRUE(Contains(lines, StorePath() + ": the store is read-only"));
    EXPECT_TRUE(Contains(lines, "Device registry: The device registry " + StorePath() +
                                    " cannot be used: the store is read-only"))
        << testing::PrintToString(lines);

    // Gives the owner write permission back, without which the folder's contents could not be
    // removed afterwards.
    chmod(DeviceDir().c_str(), 0700);
    chmod(StorePath().c_str(), 0644);
    EXPECT_TRUE(ReadFile(StorePath()) == before);
}

// This process makes no registry call of its own here, so the child is the first to need the store
// file and the one that fails to create it.
TEST_F(RegistryStoreTest, AStoreThatCannotBeCreatedFailsEveryCall)
{
    TempDir runtime;
    chmod(runtime.Path().c_str(), 0777);
    chmod(DeviceDir().c_str(), 0555);
    std::vector<std::string> lines;
    EXPECT_EQ(RunChild(DeviceDir(), runtime.Path(), AsOrdinaryUser({"query", "Shared", "Name"}), &lines), 1);
    // 1016 is ERROR_REGISTRY_IO_FAILED. A missing value would give error 2, so a program can tell
    // "no store" from "no such value".
    EXPECT_TRUE(Contains(lines, "error 1016"));
    EXPECT_TRUE(Contains(lines, StorePath() + ": cannot create the store"));
    EXPECT_TRUE(Contains(lines, "Device registry: The device registry " + StorePath() + " cannot be used: cannot create"))
        << testing::PrintToString(lines);
    chmod(DeviceDir().c_str(), 0700);
    EXPECT_FALSE(std::filesystem::exists(StorePath()));
}

// A store deleted while the process runs: writes waiting to commit and
// every later write are refused, and the user is told once, so that
// nothing seems saved that is not. Each case runs on two stores one after
// the other: each store opened anew tells its own faults, also the very
// fault the store before it had.
TEST_F(RegistryStoreTest, ARemovedStoreRefusesEveryLaterWriteAndSaysSoOnce)
{
    struct Case {
        bool pending;
        const char* locale;
        const char* boxLine;
    };
    const Case cases[] = {
        {false, "C", " cannot be used: the file was removed"},
        {false, "C", " cannot be used: the file was removed"},
        {true, "C", " cannot be used: the file was removed"},
        {true, "C", " cannot be used: the file was removed"},
        {false, "ja_JP.UTF-8", " は使用できません: ﾌｧｲﾙが削除されました"},
        {true, "ja_JP.UTF-8", " は使用できません: ﾌｧｲﾙが削除されました"},
    };
    for (const Case& c : cases) {
        const bool pending = c.pending;
        SCOPED_TRACE(std::string(pending ? "writes pending, " : "nothing pending, ") + c.locale);
        // Each case starts from a new store: stop, remove, start. Removing a file that does not
        // exist is no error, so the first round needs no exception.
        device::Stop();
        std::filesystem::remove(StorePath());
        StartDevice(c.locale);
        HKEY key = CreateKey(HKEY_CURRENT_USER, u"Shared");
        ASSERT_EQ(SetString(key, u"Name", u"kept"), ERROR_SUCCESS);
        ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
        if (pending) {
            ASSERT_EQ(SetString(key, u"Name", u"pending"), ERROR_SUCCESS);
        }
        boxes_.Clear();
        testing::internal::CaptureStderr();
        // On POSIX systems an open file can be unlinked and still be written to through its
        // descriptor, so writes could appear to succeed after this. The registry has to notice
        // that the path is gone.
        ASSERT_TRUE(std::filesystem::remove(StorePath()));
        if (pending) {
            // The value was accepted while the file existed, so the flush is where the program
            // learns that it was not saved.
            EXPECT_EQ(RegFlushKey(key), ERROR_REGISTRY_IO_FAILED);
        }
        // Repeats the write to show that the refusal lasts and that later failures add no further
        // box.
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(SetDword(key, u"After", DWORD(n)), ERROR_REGISTRY_IO_FAILED);
        }
        HKEY created = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
                  ERROR_REGISTRY_IO_FAILED);
        EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Shared"), ERROR_REGISTRY_IO_FAILED);
        std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find(StorePath() + ": the file was removed"), std::string::npos) << told;
        ASSERT_EQ(boxes_.Lines().size(), 1u) << testing::PrintToString(boxes_.Lines());
        EXPECT_NE(boxes_.Lines()[0].find(StorePath() + c.boxLine), std::string::npos) << boxes_.Lines()[0];
        RegCloseKey(key);
        // None of the refused calls may have created the file anew.
        EXPECT_FALSE(std::filesystem::exists(StorePath()));
    }
}

// One value too large for the disk, and many small ones that are written
// several to a statement: either way the transaction fails as a whole.
TEST_F(RegistryStoreTest, AFullDiskFailsTheCommitAndKeepsWhatWasCommitted)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Shared");
    ASSERT_EQ(SetString(key, u"Name", u"kept"), ERROR_SUCCESS);
    RegCloseKey(key);
    device::Stop();
    // The child may grow the file by 65536 bytes. Both rounds ask for 4000000 bytes, as 1 x
    // 4000000 or as 20000 x 200, so neither fits.
    std::string limit = std::to_string(std::filesystem::file_size(StorePath()) + 65536);
    const std::array<std::array<const char*, 2>, 2> counts = {{{"1", "4000000"}, {"20000", "200"}}};
    for (const auto& values : counts) {
        std::vector<std::string> lines;
        RunChild(DeviceDir(), RuntimeDir(), {"--fsize", limit, "bigvalues", "Full", values[0], values[1]}, &lines);
        ASSERT_FALSE(lines.empty());
        // The failure may show up at the set or at the flush; only success of both is ruled out.
        EXPECT_FALSE(Contains(lines, "set 0 flush 0")) << lines.back();
        EXPECT_TRUE(Contains(lines, "device registry: " + StorePath())) << lines.front();
        StartDevice("C");
        EXPECT_EQ(ChildSees(), "ok kept");
        // The key may be left or not, but it must not hold "Big". The lambda runs only when the
        // key exists, and it passes no data buffer because the result code alone matters.
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Full") && [] {
            HKEY full = nullptr;
            RegOpenKeyExW(HKEY_CURRENT_USER, u"Full", 0, KEY_ALL_ACCESS, &full);
            DWORD size = 0;
            LONG error = RegQueryValueExW(full, u"Big", nullptr, nullptr, nullptr, &size);
            RegCloseKey(full);
            return error == ERROR_SUCCESS;
        }()) << values[0];
        device::Stop();
    }
}

// Within one transaction values wait in the process before they reach the
// store; what a restart reads back must be exactly what was set, in order.
TEST_F(RegistryStoreTest, WritesOfOneTransactionReachTheStoreInOrder)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Batch");
    HKEY sub = CreateKey(key, u"Gone");
    std::vector<std::pair<std::u16string, std::string>> expected;
    // Writes a value and mirrors it in expected. A name set before keeps its place and gets new
    // data, a new name goes to the end, which is the order the enumeration must show after the
    // restart.
    auto set = [&](const std::u16string& name, std::string bytes) {
        ASSERT_EQ(RegSetValueExW(key, name.empty() ? nullptr : name.c_str(), 0, REG_BINARY,
                                 reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size())),
                  ERROR_SUCCESS);
        for (auto& entry : expected) {
            if (entry.first == name) {
                entry.second = bytes;
                return;
            }
        }
        expected.emplace_back(name, bytes);
    };
    set(u"", "");  // the default value, with no data at all
    // Makes 74 names with data of growing length: n = 1 is "VB0" with one byte, n = 27 is "VB1"
    // with 27 bytes, n = 74 is "VW2". "VB0", replaced below, is thus the earliest of them.
    for (int n = 1; n < 75; ++n)
        set(u"V" + std::u16string(1, char16_t(u'A' + n % 26)) + char16_t(u'0' + n / 26), std::string(n, char(n)));
    set(u"Large", std::string(5000, 'L'));  // past the size that waits
    set(u"VB0", "replaced once written");
    set(u"Waiting", "first");
    set(u"Waiting", "replaced while waiting");
    set(u"Brief", "deleted while waiting");
    ASSERT_EQ(RegDeleteValueW(key, u"Brief"), ERROR_SUCCESS);
    // Works because "Brief" was the last name appended; another new name set in between would be
    // dropped instead.
    expected.pop_back();
    // The value's key is deleted before the transaction ends, so the waiting value must vanish
    // with it and not stop the others from being stored.
    ASSERT_EQ(SetString(sub, u"Lost", u"with its key"), ERROR_SUCCESS);
    RegCloseKey(sub);
    ASSERT_EQ(RegDeleteKeyW(key, u"Gone"), ERROR_SUCCESS);
    // The names run on past 'z': n = 26 gives "Tail{", and n = 39 ends in U+0088.
    for (int n = 0; n < 40; ++n)
        set(u"Tail" + std::u16string(1, char16_t(u'a' + n)), std::string(3, 't'));
    RegCloseKey(key);
    // Nothing was flushed, so stopping the device has to commit what is still waiting.
    device::Stop();

    StartDevice("C");
    key = CreateKey(HKEY_CURRENT_USER, u"Batch");
    EXPECT_TRUE(SubkeyNames(key).empty());
    // Goes one index past the end on purpose: after the 117 expected values the next call must
    // report that there are no more, so an extra value fails as surely as a missing one.
    for (DWORD index = 0; index <= expected.size(); ++index) {
        WCHAR name[64];
        BYTE data[8192];
        DWORD length = 64, type = 0, size = sizeof data;
        LONG error = RegEnumValueW(key, index, name, &length, nullptr, &type, data, &size);
        if (index == expected.size()) {
            EXPECT_EQ(error, ERROR_NO_MORE_ITEMS);
            break;
        }
        ASSERT_EQ(error, ERROR_SUCCESS) << index;
        // length comes back without the terminating null, so it is exactly the name's size, and 0
        // for the default value.
        EXPECT_EQ(std::u16string(name, length), expected[index].first) << index;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), expected[index].second) << index;
    }
    RegCloseKey(key);
}

TEST_F(RegistryStoreTest, ANewStoreIsCreatedOnceAndKeptAcrossRestarts)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Mine");
    ASSERT_EQ(SetDword(key, u"V", 7), ERROR_SUCCESS);
    RegCloseKey(key);
    // Restarts without a flush or an explicit stop; the value must be carried over all the same.
    StartDevice("C");
    key = CreateKey(HKEY_CURRENT_USER, u"Software\\Mine");
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
    RegCloseKey(key);
    // The default registry is not seeded again over a user's changes.
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Ident"), ERROR_SUCCESS);
    // The second restart finds a store that already exists, and the deletion, again not flushed,
    // must hold.
    StartDevice("C");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"Ident"));
}

}  // namespace
}  // namespace qev::test
