// Reading the files a user chooses. Only regular files are read (links to them included): a named
// pipe, a device, a socket or a folder is refused from its kind before a byte is read, and opening
// never waits for a writer. No read takes more bytes than its caller allows, and a file that
// shrinks or grows while it is read gives what it held, never a fault.
#pragma once

#include "image/progress.h"
#include "image/result.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace vorn {

// A regular file open for reading.
class RegularFile {
public:
    // Opens `path` when it is a regular file; else why not, a reason to follow a file name.
    static Result<RegularFile> open(const QString& path);
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&&) = delete;
    ~RegularFile();

    // The length the file had when it was opened.
    qint64 size() const { return size_; }
    // Reads up to n bytes, fewer only at the end of the file; or the system's reason.
    Result<qint64> read(char* buffer, qint64 n);
    // The same from `offset` on, wherever the reads before left off, which it leaves as it was.
    Result<qint64> readAt(qint64 offset, char* buffer, qint64 n);

private:
    RegularFile(int fd, qint64 size) : fd_(fd), size_(size) {}

    int fd_ = -1;
    qint64 size_ = 0;
};

// What a read does with a file longer than its limit: takes the first bytes, or refuses it
// without reading it.
enum class Longer { Cut, Refuse };

struct FileRead {
    QByteArray bytes;      // the file's bytes, at most the limit; none when tooLong
    qint64 size = 0;       // the length when opened; when tooLong, at least the limit + 1
    bool tooLong = false;  // Longer::Refuse and the file is longer than the limit
};

// Reads at most `limit` bytes of the regular file at `path`, telling `progress` the bytes read of
// the file's length; a read it stops fails.
Result<FileRead> readRegularFile(const QString& path, std::size_t limit, Longer longer, const Progress& progress = {});

}  // namespace vorn
