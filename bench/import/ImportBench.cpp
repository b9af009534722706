// Importing a generated REGEDIT4 file of 1,000,000 values in 10,000 keys
// (strings, dwords and binaries of 1 to 100 bytes, about 50 MB): into the
// committed store, and through the lexer and grammar alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <qev/device.h>
#include <windows.h>

#include "regfile/RegGrammar.h"
#include "regfile/RegImport.h"
#include "regfile/RegLexer.h"

namespace {

constexpr int KeyCount = 10000;
constexpr int ValuesPerKey = 100;
// One value in ten is binary, the rest strings and dwords in turn.
constexpr int BinaryEvery = 10;

std::string g_folder;
std::string g_file;
size_t g_fileSize = 0;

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
    std::mt19937 random(42);
    std::string text = "REGEDIT4\r\n";
    text.reserve(size_t(60) << 20);
    for (int k = 0; k < KeyCount; ++k) {
        text += "\r\n[HKEY_LOCAL_MACHINE\\Bench\\Group" + std::to_string(k / 100) + "\\Key" + std::to_string(k) +
                "]\r\n";
        for (int v = 0; v < ValuesPerKey; ++v)
            AppendValue(text, random, k * ValuesPerKey + v);
    }
    FILE* file = std::fopen(g_file.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    g_fileSize = text.size();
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
// stopping the device makes.
void BM_ImportToCommittedStore(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        StartDevice("device");
        state.ResumeTiming();
        if (ApplyRegFile(Utf16(g_file).c_str()) == ImportResult::Refused)
            state.SkipWithError("cannot open the file");
        qev::device::Stop();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_fileSize));
    state.counters["values"] = double(KeyCount) * ValuesPerKey;
}
BENCHMARK(BM_ImportToCommittedStore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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
