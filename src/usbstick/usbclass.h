// The USB device watcher: turns the system's device and mount notices into two events,
// raised on the user-interface thread (also inside the nested loop of a modal dialog,
// since the notices arrive through socket notifiers of that thread).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace vorn {

struct UsbDeviceEvent {
    bool inserted = false;
    QString devType;
    QString driverName;
    QString friendlyName;
};

// USB devices coming and going.
class UsbDeviceSource {
public:
    virtual ~UsbDeviceSource() = default;
    // A descriptor that becomes readable when events wait; -1 when there is none.
    virtual int handle() const = 0;
    // The next waiting arrival or removal, or nothing when none waits.
    virtual std::optional<UsbDeviceEvent> next() = 0;
};

// The mount table.
class MountTableSource {
public:
    virtual ~MountTableSource() = default;
    // A descriptor that signals a change of the table by a priority event; -1 when none.
    virtual int handle() const = 0;
    // The mount points now, each once.
    virtual QStringList mountPoints() = 0;
};

// The three descriptions of a USB device from its udev properties (property(name)
// gives the value or an empty text).
UsbDeviceEvent describeUsbDevice(bool inserted, const std::function<QString(const char*)>& property);

// The system's sources: a libudev monitor of "usb"/"usb_device", /proc/self/mountinfo.
// A source that cannot be opened reports nothing.
std::unique_ptr<UsbDeviceSource> systemUsbDevices();
std::unique_ptr<MountTableSource> systemMountTable(const QString& mountInfo = QStringLiteral("/proc/self/mountinfo"));

class TUsbClass : public QObject {
    Q_OBJECT
public:
    explicit TUsbClass(QObject* parent = nullptr);
    TUsbClass(std::unique_ptr<UsbDeviceSource> devices, std::unique_ptr<MountTableSource> mounts,
              QObject* parent = nullptr);
    ~TUsbClass() override;

    // Raises OnUsbChange for every waiting device event.
    void checkDevices();
    // Re-reads the mount table and raises OnDevVolume for every mount point that
    // disappeared or appeared since the last reading.
    void checkMounts();

signals:
    void OnUsbChange(bool bInserted, const QString& ADevType, const QString& ADriverName, const QString& AFriendlyName);
    void OnDevVolume(bool bInserted, const QString& sDrive);

private:
    std::unique_ptr<UsbDeviceSource> devices_;
    std::unique_ptr<MountTableSource> mounts_;
    QStringList mounted_;
    QSocketNotifier* deviceNotifier_ = nullptr;
    QSocketNotifier* mountNotifier_ = nullptr;
};

}  // namespace vorn
