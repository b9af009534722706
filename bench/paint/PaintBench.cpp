// What one repaint of the device screen costs: a full fill and twenty lines
// of text, as a list of registry values draws them.
#include <benchmark/benchmark.h>

#include <string>

#include "gdi/gdi.h"

namespace {

constexpr int kLines = 20;

// Holds a device context covering the whole screen. InitScreen must run first, as the context is
// made on the screen it sets up.
class Screen {
public:
    Screen(int width, int height, int dpi)
    {
        qev::gdi::InitScreen(width, height, dpi);
        dc_ = qev::gdi::CreateDeviceContext(&qev::gdi::Screen(), POINT{0, 0},
                                            qev::gdi::Region(RECT{0, 0, width, height}));
    }
    ~Screen() { qev::gdi::ReleaseDeviceContext(dc_); }
    HDC Dc() const { return dc_; }

private:
    HDC dc_;
};

void Repaint(HDC dc, int width, int lineHeight, const std::u16string* texts, int count)
{
    RECT all{0, 0, width, lineHeight * count};
    // A system color number plus one stands for its brush; the one keeps color 0 apart from a null
    // handle.
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // Keeps each text from filling its own background over the area just painted.
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < count; ++i) {
        RECT line{2, i * lineHeight, width - 2, (i + 1) * lineHeight};
        DrawTextW(dc, texts[i].c_str(), -1, &line, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

void FullRepaint(benchmark::State& state, int width, int height, int dpi, bool japanese)
{
    Screen screen(width, height, dpi);
    std::u16string texts[kLines];
    for (int i = 0; i < kLines; ++i)
        texts[i] = japanese ? u"空きﾌﾟﾛｸﾞﾗﾑ実行用ﾒﾓﾘ " + std::u16string(1, char16_t(u'0' + i % 10)) + u" ﾒｲﾝﾊﾞｯﾃﾘ"
                            : u"Value" + std::u16string(1, char16_t(u'0' + i % 10)) + u"  REG_DWORD  0x0000002A (42)";
    // Both heights in use divide evenly, 320 into lines of 16 and 640 into lines of 32, so the
    // fill reaches the bottom edge.
    int lineHeight = height / kLines;
    for (auto _ : state) {
        Repaint(screen.Dc(), width, lineHeight, texts, kLines);
        // Makes the compiler treat the pixels as read, so that no repaint is optimized away.
        benchmark::ClobberMemory();
    }
}

void BM_RepaintLatin(benchmark::State& state) { FullRepaint(state, 240, 320, 96, false); }
void BM_RepaintJapanese(benchmark::State& state) { FullRepaint(state, 240, 320, 96, true); }
// Twice the width, height and resolution of the others, so four times the pixels for the same
// lines.
void BM_RepaintVga(benchmark::State& state) { FullRepaint(state, 480, 640, 192, false); }

BENCHMARK(BM_RepaintLatin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintJapanese)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintVga)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
