#include "image/regularfile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace vorn {
namespace {

QString systemReason(int code) { return qt_error_string(code); }

// Empty for a regular file, else why it is not read.
QString kindReason(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode)) return QStringLiteral("it is a named pipe, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("it is a device, not a regular file");
    if (S_ISSOCK(mode)) return QStringLiteral("it is a socket, not a regular file");
    return QStringLiteral("it is not a regular file");
}

}  // namespace

RegularFile::RegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // The kind first, so that nothing is opened that could wait or never end; then again on the
    // open descriptor, in case the name was given to something else in between.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        error_ = systemReason(errno);
        return;
    }
    if (error_ = kindReason(st.st_mode); !error_.isEmpty()) return;
    int fd = -1;
    do fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error_ = systemReason(errno);
        return;
    }
    if (::fstat(fd, &st) != 0) {
        error_ = systemReason(errno);
        ::close(fd);
        return;
    }
    if (error_ = kindReason(st.st_mode); !error_.isEmpty()) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = st.st_size;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

qint64 RegularFile::read(char* buffer, qint64 n) {
    if (fd_ < 0) return -1;
    qint64 got = 0;
    while (got < n) {
        const ssize_t k = ::read(fd_, buffer + got, std::size_t(std::min<qint64>(n - got, qint64(1) << 30)));
        if (k < 0) {
            if (errno == EINTR) continue;
            error_ = systemReason(errno);
            return -1;
        }
        if (k == 0) break;
        got += k;
    }
    return got;
}

FileRead readRegularFile(const QString& path, std::size_t limit, Longer longer, const Progress& progress) {
    FileRead r;
    RegularFile file(path);
    if (!file.isOpen()) {
        r.error = file.error();
        return r;
    }
    const auto max = qint64(std::min<std::size_t>(limit, std::size_t(std::numeric_limits<qsizetype>::max() - 1)));
    r.size = file.size();
    if (longer == Longer::Refuse && r.size > max) {
        r.status = FileRead::TooLong;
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
        const qint64 n = file.read(buf.data() + got, asked);
        if (n < 0) {
            r.error = file.error();
            return r;
        }
        got += n;
        if (!goOn(progress, got, std::max(r.size, got))) {
            r.error = QStringLiteral("the read was cancelled");
            return r;
        }
        if (n < asked || got == want) break;
        if (got == buf.size()) buf.resize(std::min(want, 2 * buf.size()));
    }
    if (got > max) {
        r.status = FileRead::TooLong;
        r.size = got;
        return r;
    }
    buf.truncate(got);
    r.bytes = std::move(buf);
    r.status = FileRead::Ok;
    return r;
}

}  // namespace vorn
