/*
 * Watches two sources and turns them into two signals: device events drained from a readable
 * descriptor become OnUsbChange, and mount table changes become OnDevVolume after the current
 * mount points are compared with the last snapshot. The watcher owns both sources. A source that
 * is null or has no descriptor gets no notifier, so nothing calls its check on its own.
 */
#include "usbstick/usbclass.h"

#include "usbstick/mounttable.h"

#include <QSocketNotifier>

namespace vorn {

TUsbClass::TUsbClass(QObject* parent) : TUsbClass(systemUsbDevices(), systemMountTable(), parent) {}

TUsbClass::TUsbClass(std::unique_ptr<UsbDeviceSource> devices, std::unique_ptr<MountTableSource> mounts,
                     QObject* parent)
    : QObject(parent), devices_(std::move(devices)), mounts_(std::move(mounts)) {
    // A handle of -1 means the source cannot signal; checkDevices then runs only when called
    // directly.
    if (devices_ && devices_->handle() >= 0) {
        deviceNotifier_ = new QSocketNotifier(devices_->handle(), QSocketNotifier::Read, this);
        connect(deviceNotifier_, &QSocketNotifier::activated, this, &TUsbClass::checkDevices);
    }
    if (mounts_) {
        // The snapshot comes before the notifier, so volumes already mounted at construction are
        // never reported as inserted.
        mounted_ = mounts_->mountPoints();
        if (mounts_->handle() >= 0) {
            // The mount table signals a change as a priority event, which is why the notifier is
            // of type Exception and not Read.
            mountNotifier_ = new QSocketNotifier(mounts_->handle(), QSocketNotifier::Exception, this);
            connect(mountNotifier_, &QSocketNotifier::activated, this, &TUsbClass::checkMounts);
        }
    }
}

// The notifiers are children and go first; the sources close their descriptors after.
TUsbClass::~TUsbClass() {
    delete deviceNotifier_;
    delete mountNotifier_;
}

void TUsbClass::checkDevices() {
    if (!devices_) return;
    // One activation drains every waiting event, not just one.
    while (const std::optional<UsbDeviceEvent> e = devices_->next())
        emit OnUsbChange(e->inserted, e->devType, e->driverName, e->friendlyName);
}

void TUsbClass::checkMounts() {
    if (!mounts_) return;
    const QStringList now = mounts_->mountPoints();
    const QList<VolumeChange> changes = diffMountPoints(mounted_, now);
    // The new baseline is stored before emitting, so a slot that calls checkMounts again sees no
    // change to report twice.
    mounted_ = now;
    for (const VolumeChange& c : changes) emit OnDevVolume(c.inserted, c.drive);
}

UsbDeviceEvent describeUsbDevice(bool inserted, const std::function<QString(const char*)>& property) {
    // Returns the first name, in the given order, whose trimmed value is not empty.
    const auto first = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (QString v = property(n).trimmed(); !v.isEmpty()) return v;
        return QString();
    };
    UsbDeviceEvent e;
    e.inserted = inserted;
    const QString vendor = first({"ID_VENDOR_FROM_DATABASE", "ID_VENDOR"});
    e.devType = first({"ID_MODEL_FROM_DATABASE", "ID_MODEL", "PRODUCT"});
    e.driverName = first({"DRIVER", "ID_USB_DRIVER"});
    // Trimming drops the joining space when either part is missing; with no model, the name is
    // just the vendor.
    e.friendlyName = (vendor + u' ' + first({"ID_MODEL_FROM_DATABASE", "ID_MODEL"})).trimmed();
    return e;
}

}  // namespace vorn
