// Which USB stick "Save to pendrive" writes to. The device watcher's two events keep
// it up to date; the stick chooser reads the drive list from here.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace vorn {

// The removable volumes the machine offers as sticks, as drive texts.
class DriveSource {
public:
    virtual ~DriveSource() = default;
    virtual QStringList removableDrives() const = 0;
};

// Removable volumes from a mount table and sysfs: the mount points of volumes whose
// disk is removable or on the USB bus, sorted.
class MountedDrives final : public DriveSource {
public:
    explicit MountedDrives(QString mountInfo = QStringLiteral("/proc/self/mountinfo"),
                           QString sysRoot = QStringLiteral("/sys"));
    QStringList removableDrives() const override;

private:
    QString mountInfo_;
    QString sysRoot_;
};

// The drives of this machine.
const DriveSource& systemDrives();

inline constexpr int kMaxPendrives = 64;

class StickState {
public:
    // The source is kept by reference and must outlive the state.
    explicit StickState(const DriveSource& drives = systemDrives()) : drives_(drives) {}
    StickState(const DriveSource&&) = delete;

    bool USB_Insert = false;  // a stick is selected and USB_Drive names it
    QString USB_Drive;        // the selected stick's drive text (its mount point)
    QString USB_Name;         // friendly name of the last USB device event; nothing shows it
    // The removable drives found by the last listing: USB_PEN[0 .. USB_PEN_cnt - 1].
    std::array<QString, kMaxPendrives> USB_PEN;
    int USB_PEN_cnt = 0;

    // Lists the removable drives into USB_PEN and USB_PEN_cnt.
    void GetPendriveList();
    QStringList pendrives() const;

    // Any USB device coming or going forgets the selected stick.
    void ChangeEvent(bool bInserted, const QString& ADevType, const QString& ADriverName, const QString& AFriendlyName);
    // An arriving removable volume becomes the stick; any other volume notice forgets it.
    void VolumeEvent(bool bInserted, const QString& sDrive);

private:
    const DriveSource& drives_;
};

}  // namespace vorn
