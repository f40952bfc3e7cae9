// The one way the program writes a file. The bytes go into a new file beside the
// target, every write is checked, the data is synced to the device and only then is the
// new file renamed over the target: a failure at any point leaves the old file whole.
#pragma once

#include "image/result.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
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

// The system calls through which the writer creates, fills, syncs and renames its files,
// the real ones unless replaced. Only the writer's own test replaces them, to see their
// order and to make one fail; each sets errno on failure as the real one does.
struct FileCalls {
    FileCalls();
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
};
Result<void> writeFileSafely(const QString& path, std::span<const std::uint8_t> bytes, const FileCalls& calls);

}  // namespace vorn
