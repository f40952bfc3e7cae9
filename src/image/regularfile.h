// Reading the files a user chooses. Only regular files are read (links to them included): a named
// pipe, a device, a socket or a folder is refused from its kind before a byte is read, and opening
// never waits for a writer. No read takes more bytes than its caller allows, and a file that
// shrinks or grows while it is read gives what it held, never a fault.
#pragma once

#include "image/progress.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace vorn {

// A regular file open for reading, or the reason it could not be opened.
class RegularFile {
public:
    explicit RegularFile(const QString& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Why it is not open, or why the last read failed: a reason to follow a file name.
    const QString& error() const { return error_; }
    // The length the file had when it was opened.
    qint64 size() const { return size_; }
    // Reads up to n bytes, fewer only at the end of the file; -1 when the system fails.
    qint64 read(char* buffer, qint64 n);

private:
    int fd_ = -1;
    qint64 size_ = 0;
    QString error_;
};

// What a read does with a file longer than its limit: takes the first bytes, or refuses it
// without reading it.
enum class Longer { Cut, Refuse };

struct FileRead {
    enum Status { Ok, TooLong, Failed } status = Failed;
    QByteArray bytes;  // Ok: the file's bytes, at most the limit
    qint64 size = 0;   // the length when opened; when TooLong, at least the limit + 1
    QString error;     // Failed: the reason
};

// Reads at most `limit` bytes of the regular file at `path`, telling `progress` the bytes read of
// the file's length; a read it stops fails.
FileRead readRegularFile(const QString& path, std::size_t limit, Longer longer, const Progress& progress = {});

}  // namespace vorn
