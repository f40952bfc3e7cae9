#include "image/regularfile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

namespace vorn {
namespace {

// Refuses what is not a regular file, saying what it is.
Result<void> regularKind(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return fail(QStringLiteral("it is a folder, not a file"));
    if (S_ISFIFO(mode)) return fail(QStringLiteral("it is a named pipe, not a regular file"));
    if (S_ISCHR(mode) || S_ISBLK(mode)) return fail(QStringLiteral("it is a device, not a regular file"));
    if (S_ISSOCK(mode)) return fail(QStringLiteral("it is a socket, not a regular file"));
    return fail(QStringLiteral("it is not a regular file"));
}

}  // namespace

Result<RegularFile> RegularFile::open(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // The kind first, so that nothing is opened that could wait or never end; then again on the
    // open descriptor, in case the name was given to something else in between.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return systemFailure(errno);
    if (Result<void> kind = regularKind(st.st_mode); !kind) return fail(kind.error());
    int fd = -1;
    do fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return systemFailure(errno);
    RegularFile file(fd, 0);  // closes fd on every way out
    if (::fstat(fd, &st) != 0) return systemFailure(errno);
    if (Result<void> kind = regularKind(st.st_mode); !kind) return fail(kind.error());
    file.size_ = st.st_size;
    return file;
}

RegularFile::RegularFile(RegularFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {

// Reads with `readSome(buffer, n, done)` until n bytes or the end of the file.
template <class ReadSome>
Result<qint64> readFully(char* buffer, qint64 n, ReadSome&& readSome) {
    qint64 got = 0;
    while (got < n) {
        const ssize_t k = readSome(buffer + got, std::size_t(std::min<qint64>(n - got, qint64(1) << 30)), got);
        if (k < 0) {
            if (errno == EINTR) continue;
            return systemFailure(errno);
        }
        if (k == 0) break;
        got += k;
    }
    return got;
}

}  // namespace

Result<qint64> RegularFile::read(char* buffer, qint64 n) {
    return readFully(buffer, n, [&](char* to, std::size_t k, qint64) { return ::read(fd_, to, k); });
}

Result<qint64> RegularFile::readAt(qint64 offset, char* buffer, qint64 n) {
    if (offset < 0) return fail(QStringLiteral("no byte lies before the start of a file"));
    return readFully(buffer, n,
                     [&](char* to, std::size_t k, qint64 done) { return ::pread(fd_, to, k, offset + done); });
}

Result<FileRead> readRegularFile(const QString& path, std::size_t limit, Longer longer, const Progress& progress) {
    Result<RegularFile> file = RegularFile::open(path);
    if (!file) return fail(file.error());
    FileRead r;
    const auto max = qint64(std::min<std::size_t>(limit, std::size_t(std::numeric_limits<qsizetype>::max() - 1)));
    r.size = file->size();
    if (longer == Longer::Refuse && r.size > max) {
        r.tooLong = true;
        return r;
    }
    // One byte past the limit tells a file that grew beyond it while it was read.
    const qint64 want = longer == Longer::Refuse ? max + 1 : max;
    // Sized from the stated length, which may be wrong (it can change, and some files state 0).
    QByteArray buf(std::min(want, std::max<qint64>(r.size, 64 << 10)), Qt::Uninitialized);
    constexpr qint64 kChunk = qint64(8) << 20;  // read between two reports of progress
    qint64 got = 0;
    while (true) {
        const qint64 asked = std::min(buf.size() - got, kChunk);
        const Result<qint64> n = file->read(buf.data() + got, asked);
        if (!n) return fail(n.error());
        got += *n;
        if (!goOn(progress, got, std::max(r.size, got))) return fail(QStringLiteral("the read was cancelled"));
        if (*n < asked || got == want) break;
        if (got == buf.size()) buf.resize(std::min(want, 2 * buf.size()));
    }
    if (got > max) {
        r.tooLong = true;
        r.size = got;
        return r;
    }
    buf.truncate(got);
    r.bytes = std::move(buf);
    return r;
}

}  // namespace vorn
