// The C source of a whole bank (all 256 codes): the text alone per cell size, and one
// "Generuj i kopiuj do schowka" of the largest bank (64x64: about 2 MB of text into the
// memo and onto the clipboard). Target: the text under 10 ms, the whole click under 150 ms.
#include "fonts/formgenerator.h"
#include "image/newimage.h"
#include "benchapp.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

std::unique_ptr<FlashState> busyImages() {
    auto s = FlashState::create();
    resetAllImages(*s);
    s->setColorMode(kModeColor);
    // Every byte of every bank busy, so no row is trivially empty; heights written as N rows.
    auto fill = [](auto& banks) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(&banks);
        for (std::size_t i = 0; i < sizeof banks; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37u + 11u);
        for (auto& b : banks) b.sizeY = 255;
    };
    fill(s->flashcolor.font8);
    fill(s->flashcolor.font16);
    fill(s->flashcolor.font32);
    fill(s->flashcolor.font64);
    return s;
}

}  // namespace

// Arg: cell size.
static void BM_FontToText(benchmark::State& st) {
    const auto s = busyImages();
    FontGenerator gen;
    gen.FontSize = static_cast<int>(st.range(0));
    qsizetype chars = 0;
    for (auto _ : st) {
        const QString text = gen.FontToText(*s);
        chars = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    st.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_FontToText)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

static void BM_GenerateAndCopy64(benchmark::State& st) {
    bench::ensureApplication();
    const auto s = busyImages();
    EditorHooks hooks(*s);
    TFormGenerator dialog(hooks);
    dialog.generator.FontSize = 64;
    dialog.show();
    QCoreApplication::processEvents();
    for (auto _ : st) {
        dialog.btnGenerateClick();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_GenerateAndCopy64)->Unit(benchmark::kMillisecond);
