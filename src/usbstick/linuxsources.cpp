// The system's device and mount notices on Linux: a libudev monitor and the
// change signal of /proc/self/mountinfo.
#include "usbstick/mounttable.h"
#include "usbstick/usbclass.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn {

namespace {

class UdevUsbDevices final : public UsbDeviceSource {
public:
    UdevUsbDevices() {
        udev_ = udev_new();
        if (!udev_) return;
        // "udev": notices after the device manager has added its properties.
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device") < 0 ||
            udev_monitor_enable_receiving(monitor_) < 0) {
            if (monitor_) udev_monitor_unref(monitor_);
            monitor_ = nullptr;
        }
    }
    ~UdevUsbDevices() override {
        if (monitor_) udev_monitor_unref(monitor_);
        if (udev_) udev_unref(udev_);
    }
    UdevUsbDevices(const UdevUsbDevices&) = delete;
    UdevUsbDevices& operator=(const UdevUsbDevices&) = delete;

    int handle() const override { return monitor_ ? udev_monitor_get_fd(monitor_) : -1; }

    std::optional<UsbDeviceEvent> next() override {
        if (!monitor_) return std::nullopt;
        // The monitor socket does not block: nullptr once nothing waits. "bind",
        // "change" and the like are no arrival or removal and are passed over.
        while (udev_device* dev = udev_monitor_receive_device(monitor_)) {
            const char* action = udev_device_get_action(dev);
            const bool added = action && std::strcmp(action, "add") == 0;
            const bool removed = action && std::strcmp(action, "remove") == 0;
            std::optional<UsbDeviceEvent> e;
            if (added || removed)
                e = describeUsbDevice(added, [dev](const char* name) {
                    return QString::fromUtf8(udev_device_get_property_value(dev, name));
                });
            udev_device_unref(dev);
            if (e) return e;
        }
        return std::nullopt;
    }

private:
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
};

class ProcMountTable final : public MountTableSource {
public:
    explicit ProcMountTable(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~ProcMountTable() override {
        if (fd_ >= 0) ::close(fd_);
    }
    ProcMountTable(const ProcMountTable&) = delete;
    ProcMountTable& operator=(const ProcMountTable&) = delete;

    // The kernel flags a changed table with POLLPRI (and POLLERR) on this descriptor.
    int handle() const override { return fd_; }

    QStringList mountPoints() override {
        // Reading from the start again makes the kernel produce the current table. A
        // failed reading keeps the last table, so that it raises no false removals.
        if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) < 0) return last_;
        QByteArray text;
        char buf[16384];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return last_;
            if (n == 0) break;
            text.append(buf, n);
        }
        last_ = mountPointsOf(parseMountInfo(text));
        return last_;
    }

private:
    int fd_;
    QStringList last_;
};

}  // namespace

std::unique_ptr<UsbDeviceSource> systemUsbDevices() { return std::make_unique<UdevUsbDevices>(); }

std::unique_ptr<MountTableSource> systemMountTable(const QString& mountInfo) {
    return std::make_unique<ProcMountTable>(mountInfo);
}

}  // namespace vorn
