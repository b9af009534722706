// Importing a generated REGEDIT4 file of 1,000,000 values in 10,000 keys
// (strings, dwords and binaries of 1 to 100 bytes, about 50 MB): into the
// committed store with the memory it takes (also at 3,000,000 values),
// beside SQLite itself inserting the same rows, through the lexer and
// grammar alone, and as another process's writer sees it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <qev/device.h>
#include <windows.h>

#include "regfile/RegGrammar.h"
#include "regfile/RegImport.h"
#include "regfile/RegLexer.h"

namespace {

constexpr int KeyCount = 10000;  // per million values
constexpr int ValuesPerKey = 100;
// One value in ten is binary, the rest strings and dwords in turn.
constexpr int BinaryEvery = 10;

std::string g_folder;
std::string g_file;  // the file of a million values
size_t g_fileSize = 0;
std::map<int, std::string> g_largerFiles;  // by millions of values

void AppendHexByte(std::string& out, unsigned byte)
{
    static const char digits[] = "0123456789abcdef";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

void AppendValue(std::string& out, std::mt19937& random, int index)
{
    out += "\"Value" + std::to_string(index) + "\"=";
    if (index % BinaryEvery == 0) {
        int size = 1 + int(random() % 100);
        out += "hex:";
        for (int i = 0; i < size; ++i) {
            if (i % 25 == 0)
                out += "\\\r\n  ";
            AppendHexByte(out, random() & 0xFF);
            out += i + 1 < size ? "," : "\r\n";
        }
    } else if (index % 2 == 0) {
        char line[32];
        std::snprintf(line, sizeof line, "dword:%08x\r\n", unsigned(random()));
        out += line;
    } else {
        out += "\"Qev \\\"data\\\" " + std::string(1 + random() % 16, 'x') + "\"\r\n";
    }
}

// Writes the file of millions * 1,000,000 values; its size.
size_t Generate(const std::string& path, int millions)
{
    std::mt19937 random(42);
    std::string text = "REGEDIT4\r\n";
    text.reserve(size_t(60 * millions) << 20);
    for (int k = 0; k < KeyCount * millions; ++k) {
        text += "\r\n[HKEY_LOCAL_MACHINE\\Bench\\Group" + std::to_string(k / 100) + "\\Key" + std::to_string(k) +
                "]\r\n";
        for (int v = 0; v < ValuesPerKey; ++v)
            AppendValue(text, random, k * ValuesPerKey + v);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return text.size();
}

void Generate()
{
    const char* base = std::getenv("TMPDIR");
    std::string folderPattern = std::string(base && *base ? base : "/tmp") + "/qev-bench-import-XXXXXX";
    if (!mkdtemp(folderPattern.data())) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        std::exit(1);
    }
    g_folder = folderPattern;
    g_file = g_folder + "/values.reg";
    g_fileSize = Generate(g_file, 1);
}

const std::string& FileOf(int millions)
{
    if (millions == 1)
        return g_file;
    std::string& path = g_largerFiles[millions];
    if (path.empty()) {
        path = g_folder + "/values" + std::to_string(millions) + ".reg";
        Generate(path, millions);
    }
    return path;
}

// Resident and peak resident memory of the process in KiB (VmRSS, VmHWM).
long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::string(field).size() + 1);
    }
    return -1;
}

// Lets VmHWM start again from the current resident size.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::u16string Utf16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

void StartDevice(const std::string& name)
{
    std::filesystem::remove_all(g_folder + "/" + name);
    qev::device::Options options;
    options.deviceDir = g_folder + "/" + name;
    options.runtimeDir = g_folder + "/runtime";
    options.locale = "C";
    qev::device::Start(options);
    qev::device::SetMessageBoxHandler([](const qev::device::MessageBoxRequest&) { return IDOK; });
}

// From the file to the committed store: the import, then the commit that
// stopping the device makes; state.range(0) million values. The peak is
// the most the process grew by above where the import started.
void BM_ImportToCommittedStore(benchmark::State& state)
{
    int millions = int(state.range(0));
    std::u16string file = Utf16(FileOf(millions));
    long peakGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartDevice("device");
        RegFlushKey(HKEY_LOCAL_MACHINE);  // the new store made and seeded before the import
        ResetPeak();
        long before = StatusKiB("VmRSS:");
        state.ResumeTiming();
        if (ApplyRegFile(file.c_str()) == ImportResult::Refused)
            state.SkipWithError("cannot open the file");
        qev::device::Stop();
        peakGrowth = std::max(peakGrowth, StatusKiB("VmHWM:") - before);
    }
    state.counters["values"] = double(KeyCount) * ValuesPerKey * millions;
    state.counters["peak_growth_KiB"] = double(peakGrowth);
}
BENCHMARK(BM_ImportToCommittedStore)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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
        RegFlushKey(HKEY_LOCAL_MACHINE);
        auto start = std::chrono::steady_clock::now();
        if (ApplyRegFile(Utf16(g_file).c_str()) == ImportResult::Refused)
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
        RegFlushKey(HKEY_LOCAL_MACHINE);
        qev::device::Options options = qev::device::Current();
        qev::device::Stop();
        pid_t importer = fork();
        if (importer == 0) {
            qev::device::Start(options);
            qev::device::SetMessageBoxHandler([](const qev::device::MessageBoxRequest&) { return IDOK; });
            ApplyRegFile(Utf16(g_file).c_str());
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

// Actions that keep nothing, so only scanning and parsing are measured.
class FDiscardActions : public FRegActions {
public:
    void KeyLine(const char* text) override { benchmark::DoNotOptimize(text); }
    void DeleteKeyLine(const char* text) override { benchmark::DoNotOptimize(text); }
    void DeleteValue() override {}
    void ValueName(const char* text) override { benchmark::DoNotOptimize(text); }
    void DefaultValueName() override {}
    void StringValue(const char* text) override { benchmark::DoNotOptimize(text); }
    void DwordValue(DWORD value) override { benchmark::DoNotOptimize(value); }
    void PendingType(DWORD type) override { benchmark::DoNotOptimize(type); }
    void BeginBytes() override {}
    void AddByte(BYTE byte) override { benchmark::DoNotOptimize(byte); }
    void BinaryValue() override {}
    void TypedValue() override {}
    bool Stopped() const override { return false; }
};

void BM_LexAndParse(benchmark::State& state)
{
    StartDevice("parse-device");
    FDiscardActions actions;
    for (auto _ : state) {
        FILE* file = std::fopen(g_file.c_str(), "rb");
        FRegLexer lexer;
        lexer.Start(file);
        if (ParseRegFile(lexer, actions) != 0)
            state.SkipWithError("the generated file does not parse");
        lexer.Stop();
        std::fclose(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_fileSize));
    qev::device::Stop();
}
BENCHMARK(BM_LexAndParse)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_LexOnly(benchmark::State& state)
{
    for (auto _ : state) {
        FILE* file = std::fopen(g_file.c_str(), "rb");
        FRegLexer lexer;
        lexer.Start(file);
        DWORD value = 0;
        while (lexer.NextToken(&value) != 0)
            benchmark::DoNotOptimize(value);
        lexer.Stop();
        std::fclose(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_fileSize));
}
BENCHMARK(BM_LexOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    Generate();
    std::fprintf(stderr, "generated %zu bytes: %d keys, %d values\n", g_fileSize, KeyCount, KeyCount * ValuesPerKey);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_folder);
    return 0;
}
