// The import of a large .reg file as the rest of the device sees it: the
// memory it takes at 1,000,000 and 3,000,000 values (and that of copying,
// renaming and deleting what it imported), its time beside SQLite itself
// inserting the same rows into the same tables, and the worst wait of
// another process's writer meanwhile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <qev/device.h>
#include <windows.h>

#include "BenchDevice.h"
#include "Memory.h"
#include "regfile/RegImport.h"
#include "registry/KeyOps.h"

namespace {

using qev::bench::ResetPeak;
using qev::bench::StatusKiB;

constexpr int KeysPerMillion = 10000;
constexpr int ValuesPerKey = 100;

std::string g_folder;
std::map<int, std::string> g_files;  // by millions of values

// One value line of the file: a DWORD, a short string or a binary of up to
// 100 bytes, chosen by its number as a registry of settings mixes them.
void AppendValueLine(std::string& text, unsigned number)
{
    text += "\"Setting" + std::to_string(number) + "\"=";
    unsigned hash = number * 2654435761u;
    switch (number % 5) {
    case 0: {
        text += "hex:";
        unsigned bytes = 1 + hash % 100;
        for (unsigned b = 0; b < bytes; ++b) {
            char part[8];
            std::snprintf(part, sizeof part, b + 1 < bytes ? "%02x," : "%02x", (hash >> (b % 24)) & 0xFF);
            text += part;
            if (b % 25 == 24 && b + 1 < bytes)
                text += "\\\r\n  ";
        }
        text += "\r\n";
        break;
    }
    case 1:
    case 3: {
        char part[24];
        std::snprintf(part, sizeof part, "dword:%08x\r\n", hash);
        text += part;
        break;
    }
    default: text += "\"value of " + std::string(1 + hash % 16, 'q') + "\"\r\n";
    }
}

// The file of millions * 1,000,000 values, written once.
const std::string& FileOf(int millions)
{
    std::string& path = g_files[millions];
    if (!path.empty())
        return path;
    path = g_folder + "/values" + std::to_string(millions) + ".reg";
    std::string text = "REGEDIT4\r\n";
    text.reserve(size_t(55 * millions) << 20);
    unsigned number = 0;
    for (int k = 0; k < KeysPerMillion * millions; ++k) {
        text += "\r\n[HKEY_LOCAL_MACHINE\\Load\\Part" + std::to_string(k / 100) + "\\Key" + std::to_string(k) + "]\r\n";
        for (int v = 0; v < ValuesPerKey; ++v)
            AppendValueLine(text, number++);
    }
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::u16string Utf16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

void StartDevice(const std::string& name)
{
    qev::bench::StartFreshDevice(g_folder + "/" + name, g_folder + "/runtime");
    RegFlushKey(HKEY_LOCAL_MACHINE);  // the new store made and seeded first
}


double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The most the process grows by above where the import started, with the
// time of the import to the committed store; state.range(0) million values.
// Run one size per process for a clean start: a heap that grew once stays.
void BM_ImportPeakMemory(benchmark::State& state)
{
    int millions = int(state.range(0));
    std::u16string file = Utf16(FileOf(millions));
    long peakGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartDevice("device");
        ResetPeak();
        long before = StatusKiB("VmRSS:");
        state.ResumeTiming();
        if (ApplyRegFile(file.c_str()) != ImportResult::Clean)
            state.SkipWithError("the file does not import cleanly");
        qev::device::Stop();
        peakGrowth = std::max(peakGrowth, StatusKiB("VmHWM:") - before);
    }
    state.counters["values"] = double(KeysPerMillion) * ValuesPerKey * millions;
    state.counters["peak_growth_KiB"] = double(peakGrowth);
}
BENCHMARK(BM_ImportPeakMemory)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// What copying, renaming (moving) and deleting the imported key of
// state.range(0) million values take above where each began.
void BM_KeyOperationsPeakMemory(benchmark::State& state)
{
    int millions = int(state.range(0));
    long copy = 0, rename = 0, remove = 0;
    auto measure = [](long& peak, auto operation) {
        ResetPeak();
        long before = StatusKiB("VmRSS:");
        if (operation() != ERROR_SUCCESS)
            std::fprintf(stderr, "a key operation failed\n");
        RegFlushKey(HKEY_LOCAL_MACHINE);
        peak = std::max(peak, StatusKiB("VmHWM:") - before);
    };
    for (auto _ : state) {
        state.PauseTiming();
        StartDevice("device");
        ApplyRegFile(Utf16(FileOf(millions)).c_str());
        RegFlushKey(HKEY_LOCAL_MACHINE);
        state.ResumeTiming();
        measure(copy, [] { return CopyKeyRecursive(HKEY_LOCAL_MACHINE, u"Load", HKEY_LOCAL_MACHINE, u"Copied"); });
        measure(rename, [] { return MoveKey(HKEY_LOCAL_MACHINE, u"Copied", HKEY_LOCAL_MACHINE, u"Renamed"); });
        measure(remove, [] { return RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Renamed"); });
        qev::device::Stop();
    }
    state.counters["values"] = double(KeysPerMillion) * ValuesPerKey * millions;
    state.counters["copy_peak_growth_KiB"] = double(copy);
    state.counters["rename_peak_growth_KiB"] = double(rename);
    state.counters["delete_peak_growth_KiB"] = double(remove);
}
BENCHMARK(BM_KeyOperationsPeakMemory)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The rows of a store's two tables, as SQLite gives them.
struct Rows {
    std::vector<std::string> schema;
    std::vector<std::vector<std::string>> keys, values;  // columns as blobs, numbers as text
};

void ReadTable(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>& rows)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const char* bytes = static_cast<const char*>(sqlite3_column_blob(statement, c));
            row.emplace_back(bytes ? bytes : "", size_t(sqlite3_column_bytes(statement, c)));
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
}

Rows ReadRows(const std::string& path)
{
    Rows rows;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%'", -1,
                       &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows.schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    ReadTable(db, "SELECT id, parent, name, folded, seq FROM keys ORDER BY id", rows.keys);
    ReadTable(db, "SELECT key, seq, name, type, data FROM key_values", rows.values);
    sqlite3_close(db);
    return rows;
}

// SQLite alone: the same rows into the same tables of a new file with the
// store's settings, in one transaction, one prepared insert per row.
double InsertWithSqlite(const Rows& rows, const std::string& path)
{
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA page_size=8192; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                 nullptr);
    for (const std::string& sql : rows.schema)
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    auto insert = [db](const char* sql, const std::vector<std::vector<std::string>>& table, const bool* number) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        for (const auto& row : table) {
            for (size_t c = 0; c < row.size(); ++c) {
                if (number[c] && row[c].empty())
                    sqlite3_bind_null(statement, int(c + 1));
                else if (number[c])
                    sqlite3_bind_int64(statement, int(c + 1), std::atoll(row[c].c_str()));
                else
                    sqlite3_bind_blob(statement, int(c + 1), row[c].data(), int(row[c].size()), SQLITE_STATIC);
            }
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    };
    const bool keyNumbers[] = {true, true, false, false, true};
    const bool valueNumbers[] = {true, true, false, true, false};
    insert("INSERT INTO keys(id, parent, name, folded, seq) VALUES (?, ?, ?, ?, ?)", rows.keys, keyNumbers);
    insert("INSERT INTO key_values(key, seq, name, type, data) VALUES (?, ?, ?, ?, ?)", rows.values, valueNumbers);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    double seconds = Seconds(start);
    sqlite3_close(db);
    return seconds;
}

// The 1M-value import and SQLite inserting what it stored, side by side
// in one run: ratio is the import's time over SQLite's.
void BM_ImportAgainstSqlite(benchmark::State& state)
{
    double importSeconds = 0, sqliteSeconds = 0;
    for (auto _ : state) {
        StartDevice("device");
        auto start = std::chrono::steady_clock::now();
        if (ApplyRegFile(Utf16(FileOf(1)).c_str()) == ImportResult::Refused)
            state.SkipWithError("cannot open the file");
        qev::device::Stop();
        importSeconds += Seconds(start);
        state.PauseTiming();
        Rows rows = ReadRows(g_folder + "/device/registry.db");
        state.ResumeTiming();
        sqliteSeconds += InsertWithSqlite(rows, g_folder + "/sqlite.db");
    }
    state.counters["import_ms"] = importSeconds * 1000 / double(state.iterations());
    state.counters["sqlite_ms"] = sqliteSeconds * 1000 / double(state.iterations());
    state.counters["ratio"] = importSeconds / sqliteSeconds;
}
BENCHMARK(BM_ImportAgainstSqlite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Another process imports the 1M-value file while this one writes a value
// and flushes it now and then, as a user editing meanwhile would; the
// worst wait of those writes.
void BM_WriterWaitDuringImport(benchmark::State& state)
{
    double worst = 0;
    int writes = 0;
    for (auto _ : state) {
        StartDevice("shared-device");
        qev::device::Options options = qev::device::Current();
        qev::device::Stop();
        pid_t importer = fork();
        if (importer == 0) {
            qev::device::Start(options);
            qev::device::SetMessageBoxHandler([](const qev::device::MessageBoxRequest&) { return IDOK; });
            ApplyRegFile(Utf16(FileOf(1)).c_str());
            qev::device::Stop();
            _exit(0);
        }
        qev::device::Start(options);
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Waiter", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        for (DWORD n = 0; waitpid(importer, nullptr, WNOHANG) == 0; ++n) {
            auto start = std::chrono::steady_clock::now();
            LONG error = RegSetValueExW(key, u"Edit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4);
            if (error == ERROR_SUCCESS)
                error = RegFlushKey(key);
            if (error != ERROR_SUCCESS)
                state.SkipWithError("a write failed during the import");
            worst = std::max(worst, Seconds(start));
            ++writes;
            usleep(20000);
        }
        RegCloseKey(key);
        qev::device::Stop();
    }
    state.counters["worst_wait_ms"] = worst * 1000;
    state.counters["writes"] = writes;
}
BENCHMARK(BM_WriterWaitDuringImport)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/qev-bench-importload-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    g_folder = pattern;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
