#include "usbstick/stickstate.h"

#include "usbstick/mounttable.h"

#include <QFile>

namespace vorn {

MountedDrives::MountedDrives(QString mountInfo, QString sysRoot)
    : mountInfo_(std::move(mountInfo)), sysRoot_(std::move(sysRoot)) {}

QStringList MountedDrives::removableDrives() const {
    QFile f(mountInfo_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // /proc files report no size: read to the end.
    return removableMountPoints(parseMountInfo(f.readAll()), sysRoot_, kMaxPendrives);
}

const DriveSource& systemDrives() {
    static const MountedDrives drives;
    return drives;
}

void StickState::GetPendriveList() {
    const QStringList found = drives_.removableDrives();
    USB_PEN_cnt = 0;
    for (const QString& d : found) {
        if (USB_PEN_cnt == kMaxPendrives) break;
        USB_PEN[USB_PEN_cnt++] = d;
    }
}

QStringList StickState::pendrives() const { return QStringList(USB_PEN.begin(), USB_PEN.begin() + USB_PEN_cnt); }

void StickState::ChangeEvent(bool, const QString&, const QString&, const QString& AFriendlyName) {
    USB_Name = AFriendlyName;
    USB_Insert = false;
    USB_Drive.clear();
}

void StickState::VolumeEvent(bool bInserted, const QString& sDrive) {
    USB_Insert = bInserted;
    USB_Drive = sDrive;
    if (!bInserted) return;  // a removed volume keeps its text but is no longer selected
    GetPendriveList();
    // Mount points are case-sensitive, so they are compared as they are.
    if (!pendrives().contains(sDrive)) {
        USB_Insert = false;
        USB_Drive.clear();
    }
}

}  // namespace vorn
