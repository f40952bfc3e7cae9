// Fuzz target: any mount table text (as read from /proc/self/mountinfo) parses, lists
// and diffs without fault; the input's first part is the table before, the rest after.
#include "usbstick/mounttable.h"
#include "fuzzinput.h"

#include <cstddef>
#include <cstdint>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const auto text = [](std::span<const std::uint8_t> b) {
        return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
    };
    const QByteArray before = text(in.take(in.u16()));
    const QByteArray after = text(in.rest());
    const QList<MountEntry> table = parseMountInfo(after);
    diffMountPoints(mountPointsOf(parseMountInfo(before)), mountPointsOf(table));
    // A sysfs root that does not exist: every device reads as fixed, and nothing outside
    // the process is touched.
    removableMountPoints(table, QStringLiteral("/nonexistent-sysfs"), 64);
    return 0;
}
