// Rendering every glyph picture of the system-font import at the largest cell size, with
// the 64 x 64 preset and with settings that differ from glyph to glyph. Target: under 50 ms.
#include "fonts/fontimport.h"
#include "benchapp.h"

#include <benchmark/benchmark.h>

using namespace vorn;

static void BM_RipAll64Preset(benchmark::State& st) {
    bench::ensureApplication();
    FontImportModel m;
    presetImport(m.Fonty, 3);
    for (auto _ : st) {
        m.RipAll(64);
        benchmark::DoNotOptimize(m.FontBmps[255].constBits());
    }
}
BENCHMARK(BM_RipAll64Preset)->Unit(benchmark::kMillisecond);

// Every glyph its own rendering font: no run of glyphs shares one.
static void BM_RipAll64Mixed(benchmark::State& st) {
    bench::ensureApplication();
    FontImportModel m;
    presetImport(m.Fonty, 3);
    const char* faces[] = {"verdana", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans"};
    for (int i = 0; i < kGlyphCodes; ++i) {
        sfont& f = m.Fonty[std::size_t(i)];
        f.FontName = faces[i % 4];
        f.FontSize = 30 + i % 20;
        f.SizeX = 20 + i % 25;
        f.FontStyle = static_cast<std::uint8_t>(i % 3);
        f.Negative = i % 2;
    }
    for (auto _ : st) {
        m.RipAll(64);
        benchmark::DoNotOptimize(m.FontBmps[255].constBits());
    }
}
BENCHMARK(BM_RipAll64Mixed)->Unit(benchmark::kMillisecond);
