#include "image/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vorn {

FileCalls::FileCalls()
    : open([](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }),
      write([](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }),
      fsync([](int fd) { return ::fsync(fd); }), close([](int fd) { return ::close(fd); }),
      rename([](const char* from, const char* to) { return ::rename(from, to); }),
      unlink([](const char* path) { return ::unlink(path); }) {}

namespace {

// Closes a descriptor once; close() reports late write errors (NFS, FUSE, vfat).
class Fd {
public:
    Fd(const FileCalls& calls, int fd) : calls_(calls), fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) calls_.close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int close() {
        const int rc = calls_.close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    const FileCalls& calls_;
    int fd_;
};

// The file a save replaces: a link is followed, also to a file not made yet.
QFileInfo targetOf(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.isSymLink()) return QFileInfo(fi.absoluteFilePath());
    const QString canonical = fi.canonicalFilePath();
    return QFileInfo(canonical.isEmpty() ? fi.symLinkTarget() : canonical);
}

// A new file beside the target, hidden by its leading dot. Its name does not grow with the
// target's, which may already take all the bytes a name can have.
int createTemporary(const FileCalls& calls, const QByteArray& folder, mode_t mode, QByteArray& path) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        path = folder + "/.vorn-save-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int fd = calls.open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(const FileCalls& calls, int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// Filesystems without Unix owners or modes (vfat, many FUSE ones) refuse these; the
// file is then written with what the filesystem gives it.
void keepOwnerAndMode(int fd, const struct stat& old) {
    [[maybe_unused]] const int owner = ::fchown(fd, old.st_uid, old.st_gid);
    ::fchmod(fd, old.st_mode & 0777);  // after fchown, which may clear bits
}

// The rename has happened by then: the user must know the new file is there already.
Failure folderNotSynced(int code) {
    return fail(QStringLiteral("its folder could not be synced (%1); the new file is in place, but may be lost "
                               "if the device is removed or loses power now")
                    .arg(qt_error_string(code)));
}

// The rename itself must reach the device too; some filesystems cannot sync a folder.
Result<void> syncFolder(const FileCalls& calls, const QByteArray& dir) {
    Fd fd(calls, calls.open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (fd.get() < 0) return folderNotSynced(errno);
    if (calls.fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) return folderNotSynced(errno);
    return {};
}

}  // namespace

Result<void> writeFileSafely(const QString& path, std::span<const std::uint8_t> bytes) {
    static const FileCalls real;
    return writeFileSafely(path, bytes, real);
}

Result<void> writeFileSafely(const QString& path, std::span<const std::uint8_t> bytes, const FileCalls& calls) {
    const QFileInfo target = targetOf(path);
    const QByteArray file = QFile::encodeName(target.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(target.absolutePath());

    struct stat old {};
    const bool replacing = ::stat(file.constData(), &old) == 0;
    if (!replacing && errno != ENOENT) return systemFailure(errno);
    if (replacing) {
        if (S_ISDIR(old.st_mode)) return systemFailure(EISDIR);
        // A pipe or a device would be swapped for a plain file.
        if (!S_ISREG(old.st_mode)) return fail(QStringLiteral("Not a regular file"));
        // A file the user may not change stays as it is, even in a folder the user may change.
        if (::access(file.constData(), W_OK) != 0) return systemFailure(errno);
    }

    QByteArray temp;
    // Private until it has the old file's mode; a new file gets the usual one (umask).
    Fd fd(calls, createTemporary(calls, folder, replacing ? 0600 : 0666, temp));
    if (fd.get() < 0) return systemFailure(errno);
    if (replacing) keepOwnerAndMode(fd.get(), old);
    int err = 0;
    if (!writeAll(calls, fd.get(), bytes) || calls.fsync(fd.get()) != 0) err = errno;
    if (fd.close() != 0 && !err) err = errno;
    if (!err && calls.rename(temp.constData(), file.constData()) != 0) err = errno;
    if (err) {
        calls.unlink(temp.constData());
        return systemFailure(err);
    }
    if (Result<void> synced = syncFolder(calls, folder); !synced) return synced;
    struct stat written {};
    if (::stat(file.constData(), &written) != 0) return systemFailure(errno);
    if (std::uint64_t(written.st_size) != bytes.size())
        return fail(QStringLiteral("the file has %1 bytes instead of %2").arg(written.st_size).arg(bytes.size()));
    return {};
}

}  // namespace vorn
