#include "usbstick/savetostick.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

QString errnoText(int err) { return qt_error_string(err); }

// Closes a descriptor once; close() reports late write errors (NFS, FUSE, vfat).
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

int createTemporary(const QByteArray& dir, QByteArray& path) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        path = dir + "/.zvflash.bin." + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// The rename itself must reach the device too; some filesystems cannot sync a folder.
bool syncFolder(const QByteArray& dir) {
    Fd fd(::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    return ::fsync(fd.get()) == 0 || errno == EINVAL || errno == ENOTSUP;
}

}  // namespace

QString stickSavedText() {
    return QStringLiteral("Dane zostały zapisane. Wyjmij pendrive i włóż do sterownika by go zaprogramować.");
}

QString stickNotSavedText() { return QStringLiteral("Dane nie zostały zapisane na pendrive. Dlaczego ?"); }

QString stickFilePath(const QString& drive) { return QDir(drive).filePath(QLatin1String(kStickFileName)); }

QString writeStickFile(const QString& dir, std::span<const std::uint8_t> bytes) {
    const QByteArray folder = QFile::encodeName(dir);
    const QByteArray target = QFile::encodeName(stickFilePath(dir));
    QByteArray temp;
    Fd fd(createTemporary(folder, temp));
    if (fd.get() < 0) return errnoText(errno);
    int err = 0;
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) err = errno;
    if (fd.close() != 0 && !err) err = errno;
    if (!err && ::rename(temp.constData(), target.constData()) != 0) err = errno;
    if (err) {
        ::unlink(temp.constData());
        return errnoText(err);
    }
    if (!syncFolder(folder)) return errnoText(errno);
    struct stat st {};
    if (::stat(target.constData(), &st) != 0) return errnoText(errno);
    if (std::uint64_t(st.st_size) != bytes.size())
        return QStringLiteral("the file on the pendrive has %1 bytes instead of %2").arg(st.st_size).arg(bytes.size());
    return {};
}

bool Savetopendrive(FlashState& state, Prompts& prompts, StickState& stick, StickChooser& chooser,
                    EditorHooks& hooks) {
    if (!stick.USB_Insert) {
        if (!chooser.ShowModals()) return false;
        stick.USB_Insert = true;
        stick.USB_Drive = chooser.choice();
    }
    const QString drive = stick.USB_Drive;
    const QString path = stickFilePath(drive);
    QString refusal;
    if (drive.isEmpty())
        refusal = QStringLiteral("No pendrive was given. Choose the folder where the pendrive is mounted.");
    else if (!QDir::isAbsolutePath(drive) || !QFileInfo(drive).isDir())
        refusal = QStringLiteral("The pendrive \"%1\" is not an existing folder. "
                                 "Choose the folder where the pendrive is mounted.").arg(drive);
    if (!refusal.isEmpty()) {
        // A text that names no stick must not stay selected, or every later save would fail.
        stick.USB_Insert = false;
        stick.USB_Drive.clear();
        prompts.error(stickNotSavedText() + u'\n' + refusal);
        return false;
    }
    hooks.flushEditors();
    const std::span<const std::uint8_t> image = activeImageBytes(std::as_const(state));
    const QString reason = image.empty() ? QStringLiteral("the colour mode selects no image")
                                         : writeStickFile(drive, image);
    if (!reason.isEmpty()) {
        prompts.error(stickNotSavedText() + u'\n' + writeErrorText(path, reason));
        return false;
    }
    state.clearEditedFlags();
    state.markSaved(state.VornColor);
    prompts.report(stickSavedText());
    return true;
}

void Formatpendrive(Prompts& prompts) { prompts.report(QStringLiteral("Not implemented yet")); }
void Loadfrompendrive(Prompts& prompts) { prompts.report(QStringLiteral("Not implemented yet")); }

}  // namespace vorn
