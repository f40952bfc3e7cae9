// Without libFuzzer: replays the files named on the command line, or, with none, a
// fixed set of generated inputs (a smoke run under the sanitizers).
#include <QFile>

#include <cstdint>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            QFile f(QString::fromLocal8Bit(argv[i]));
            if (!f.open(QIODevice::ReadOnly)) return 1;
            const QByteArray bytes = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size());
        }
        return 0;
    }
    std::mt19937 rng(12345);
    for (std::size_t size : {std::size_t(0), std::size_t(7), std::size_t(70000), std::size_t(1100000)}) {
        std::vector<std::uint8_t> data(size);
        for (auto& b : data) b = static_cast<std::uint8_t>(rng() % 3 == 0 ? 0xFF : rng());
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    return 0;
}
