// Importing a generated REGEDIT4 file of 1,000,000 values in 10,000 keys
// (strings, dwords and binaries of 1 to 100 bytes, about 50 MB): into the
// committed store, and through the lexer and grammar alone. The same
// content comes in each form a real file has: CR LF, LF alone, UTF-8 with
// its byte-order mark, and the desktop's UTF-16 format, whose import is to
// stay within 1.5 times that of its REGEDIT4 twin.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <qev/device.h>
#include <windows.h>

#include "BenchDevice.h"

#include "regfile/RegGrammar.h"
#include "regfile/RegImport.h"
#include "regfile/RegLexer.h"

namespace {

// With 100 values in each key this makes the 1,000,000 values.
constexpr int KeyCount = 10000;
constexpr int ValuesPerKey = 100;
// One value in ten is binary, the rest strings and dwords in turn.
constexpr int BinaryEvery = 10;

// The forms of the file, in the order of the benchmarks' argument.
struct FileForm {
    const char* label;
    std::string path;
    size_t size = 0;
};
FileForm g_forms[] = {{"REGEDIT4 CR LF", {}}, {"REGEDIT4 LF", {}}, {"UTF-8 CR LF", {}}, {"UTF-16 desktop format", {}}};

std::string g_folder;

// The byte must be at most 255, since its upper part indexes a table of 16 digits; 0xA7 appends
// "a7".
void AppendHexByte(std::string& out, unsigned byte)
{
    static const char digits[] = "0123456789abcdef";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

// The index runs through the whole file, so no two values share a name. Of ten in a row one is
// binary, four are dwords and five are strings: 20 is binary, 22 a dword, 23 a string.
void AppendValue(std::string& out, std::mt19937& random, int index)
{
    out += "\"Value" + std::to_string(index) + "\"=";
    if (index % BinaryEvery == 0) {
        int size = 1 + int(random() % 100);
        out += "hex:";
        for (int i = 0; i < size; ++i) {
            // A backslash at the line's end continues the value on the next line. It comes before
            // the first byte and then after every 25, so 30 bytes take two further lines, of 25
            // and 5.
            if (i % 25 == 0)
                out += "\\\r\n  ";
            AppendHexByte(out, random() & 0xFF);
            // The last byte ends the value's line instead of being followed by a comma.
            out += i + 1 < size ? "," : "\r\n";
        }
    } else if (index % 2 == 0) {
        char line[32];
        std::snprintf(line, sizeof line, "dword:%08x\r\n", unsigned(random()));
        out += line;
    } else {
        // Quotes inside the string are written as \" so that they do not end it; one to sixteen
        // x's vary its length.
        out += "\"Qev \\\"data\\\" " + std::string(1 + random() % 16, 'x') + "\"\r\n";
    }
}

void WriteForm(FileForm& form, const std::string& bytes)
{
    form.path = g_folder + "/" + std::to_string(&form - g_forms) + ".reg";
    FILE* file = std::fopen(form.path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    form.size = bytes.size();
}

// The same lines with LF alone.
std::string WithLineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    }
    return out;
}

// ASCII text as UTF-16 LE after its byte-order mark.
std::string AsUtf16(const std::string& text)
{
    std::string out = "\xff\xfe";
    out.reserve(text.size() * 2 + 2);
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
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
    std::mt19937 random(42);
    std::string lines;
    lines.reserve(size_t(60) << 20);
    for (int k = 0; k < KeyCount; ++k) {
        lines += "\r\n[HKEY_LOCAL_MACHINE\\Bench\\Group" + std::to_string(k / 100) + "\\Key" + std::to_string(k) +
                 "]\r\n";
        for (int v = 0; v < ValuesPerKey; ++v)
            AppendValue(lines, random, k * ValuesPerKey + v);
    }
    WriteForm(g_forms[0], "REGEDIT4\r\n" + lines);
    WriteForm(g_forms[1], WithLineFeeds("REGEDIT4\r\n" + lines));
    WriteForm(g_forms[2], "\xef\xbb\xbfREGEDIT4\r\n" + lines);
    WriteForm(g_forms[3], AsUtf16("Windows Registry Editor Version 5.00\r\n" + lines));
}

// Turns each char into one UTF-16 unit, which is right only for ASCII text.
std::u16string Utf16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

void StartDevice(const std::string& name)
{
    qev::bench::StartFreshDevice(g_folder + "/" + name, g_folder + "/runtime");
}

// From the file to the committed store: the import, then the commit that
// stopping the device makes.
void BM_ImportToCommittedStore(benchmark::State& state)
{
    const FileForm& form = g_forms[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        StartDevice("device");
        state.ResumeTiming();
        if (ApplyRegFile(Utf16(form.path).c_str()) != ImportResult::Clean)
            state.SkipWithError("the file does not import cleanly");
        qev::device::Stop();
    }
    state.SetLabel(form.label);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(form.size));
    state.counters["values"] = double(KeyCount) * ValuesPerKey;
}
BENCHMARK(BM_ImportToCommittedStore)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Actions that keep nothing, so only scanning and parsing are measured.
class FDiscardActions : public FRegActions {
public:
    void KeyLine(const char* text, size_t) override { benchmark::DoNotOptimize(text); }
    void DeleteKeyLine(const char* text, size_t) override { benchmark::DoNotOptimize(text); }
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
    const FileForm& form = g_forms[state.range(0)];
    StartDevice("parse-device");
    FDiscardActions actions;
    for (auto _ : state) {
        FILE* file = std::fopen(form.path.c_str(), "rb");
        FRegLexer lexer;
        lexer.Start(file);
        if (ParseRegFile(lexer, actions) != 0)
            state.SkipWithError("the generated file does not parse");
        lexer.Stop();
        std::fclose(file);
    }
    state.SetLabel(form.label);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(form.size));
    qev::device::Stop();
}
BENCHMARK(BM_LexAndParse)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_LexOnly(benchmark::State& state)
{
    const FileForm& form = g_forms[state.range(0)];
    for (auto _ : state) {
        FILE* file = std::fopen(form.path.c_str(), "rb");
        FRegLexer lexer;
        lexer.Start(file);
        DWORD value = 0;
        while (lexer.NextToken(&value) != 0)
            benchmark::DoNotOptimize(value);
        lexer.Stop();
        std::fclose(file);
    }
    state.SetLabel(form.label);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(form.size));
}
BENCHMARK(BM_LexOnly)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    Generate();
    for (const FileForm& form : g_forms)
        std::fprintf(stderr, "%s: %zu bytes, %d keys, %d values\n", form.label, form.size, KeyCount, KeyCount * ValuesPerKey);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_folder);
    return 0;
}
