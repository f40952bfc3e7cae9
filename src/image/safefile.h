// The one way the program writes a file. The bytes go into a new file beside the
// target, every write is checked, the data is synced to the device and only then is the
// new file renamed over the target: a failure at any point leaves the old file whole.
#pragma once

#include "image/result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

namespace vorn {

// Writes `bytes` as the whole file `path`. An existing file keeps its permissions (and,
// where allowed, its owner); a link is followed, so the file it names is replaced. A failure
// gives the reason in the system's words ("No space left on device").
Result<void> writeFileSafely(const QString& path, std::span<const std::uint8_t> bytes);
inline Result<void> writeFileSafely(const QString& path, const QByteArray& bytes) {
    return writeFileSafely(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size())));
}

}  // namespace vorn
