/*
 * Tests TUsbClass, the watcher that turns device events from a UsbDeviceSource and mount-table
 * changes from a MountTableSource into the OnUsbChange and OnDevVolume signals. FakeDevices queues
 * events and writes one byte per event to a socket pair, so the descriptor from handle() becomes
 * readable. FakeMounts returns no descriptor, so its tests call checkMounts directly.
 * describeUsbDevice is tested on plain property maps, and the last test uses the default sources
 * together with a real loop mount.
 */
#include "usbstick/usbclass.h"

#include "usbstick/stickstate.h"
#include "loopmount.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>

using namespace vorn;

namespace {

// Device events fed by the test; a socket pair makes the watcher's notifier fire.
class FakeDevices final : public UsbDeviceSource {
public:
    // The pair is non-blocking, so a read on an empty socket returns at once instead of stalling
    // the UI thread.
    FakeDevices() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_), 0); }
    ~FakeDevices() override {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    void push(const UsbDeviceEvent& e) {
        queue_.push_back(e);
        // One byte per event keeps the socket and the queue in step, because next() consumes one
        // byte for each event it returns.
        EXPECT_EQ(::write(fds_[1], "x", 1), 1);
    }
    int handle() const override { return fds_[0]; }
    std::optional<UsbDeviceEvent> next() override {
        char c;
        // The byte is read before the queue is checked, so the socket stops being readable once it
        // is drained. A wake with no byte, or an empty queue, yields nullopt.
        if (::read(fds_[0], &c, 1) != 1 || queue_.empty()) return std::nullopt;
        UsbDeviceEvent e = queue_.front();
        queue_.pop_front();
        return e;
    }

private:
    int fds_[2] = {-1, -1};
    std::deque<UsbDeviceEvent> queue_;
};

class FakeMounts final : public MountTableSource {
public:
    QStringList points;
    // -1 means there is no descriptor to watch.
    int handle() const override { return -1; }
    QStringList mountPoints() override { return points; }
};

struct Volume {
    bool inserted;
    QString drive;
    bool operator==(const Volume&) const = default;
};

// Lets gtest print Volume values in failure messages, as +path for an arrival and -path for a
// removal.
std::ostream& operator<<(std::ostream& os, const Volume& v) {
    return os << (v.inserted ? "+" : "-") << v.drive.toStdString();
}

}  // namespace

// Two pushes must produce two signals in push order, each handled on the application's main
// thread, carrying the type and name that were pushed.
TEST(UsbWatcher, DeviceEventsCarryTheirDescriptionsOnTheUiThread) {
    auto devices = std::make_unique<FakeDevices>();
    FakeDevices* feed = devices.get();
    TUsbClass usb(std::move(devices), nullptr);
    QList<UsbDeviceEvent> seen;
    bool uiThread = true;
    QObject::connect(&usb, &TUsbClass::OnUsbChange,
                     [&](bool in, const QString& type, const QString& driver, const QString& name) {
                         uiThread = uiThread && QThread::currentThread() == qApp->thread();
                         seen.append({in, type, driver, name});
                     });
    feed->push({true, "DataTraveler", "usb", "Kingstone DataTraveler"});
    feed->push({false, "Optical Mouse", "usb", ""});
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, 5000));
    EXPECT_TRUE(uiThread);
    EXPECT_TRUE(seen[0].inserted);
    EXPECT_EQ(seen[0].devType, "DataTraveler");
    EXPECT_EQ(seen[0].friendlyName, "Kingstone DataTraveler");
    EXPECT_FALSE(seen[1].inserted);
    EXPECT_EQ(seen[1].devType, "Optical Mouse");
}

// The event is pushed only after exec has started, so the handler runs inside the dialog's nested
// loop. The 5 s reject makes a failure return Rejected instead of hanging.
TEST(UsbWatcher, EventsArriveWhileAModalDialogIsOpen) {
    auto devices = std::make_unique<FakeDevices>();
    FakeDevices* feed = devices.get();
    TUsbClass usb(std::move(devices), nullptr);
    QDialog dialog;
    bool insideModal = false;
    QObject::connect(&usb, &TUsbClass::OnUsbChange, [&](bool, const QString&, const QString&, const QString&) {
        insideModal = QApplication::activeModalWidget() == &dialog;
        dialog.done(QDialog::Accepted);
    });
    QTimer::singleShot(20, [&] { feed->push({true, "Stick", "usb", "Stick"}); });
    QTimer::singleShot(5000, &dialog, &QDialog::reject);  // never hang on a failure
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(insideModal);
}

// Each checkMounts call compares the table against the one seen last, starting with the table at
// construction. Within one call removals come before arrivals, as the check with /boot shows.
TEST(UsbWatcher, OneVolumeEventPerMountPointThatComesOrGoes) {
    auto mounts = std::make_unique<FakeMounts>();
    FakeMounts* table = mounts.get();
    table->points = {"/", "/boot"};
    TUsbClass usb(nullptr, std::move(mounts));
    QList<Volume> seen;
    QObject::connect(&usb, &TUsbClass::OnDevVolume, [&](bool in, const QString& d) { seen.append({in, d}); });

    usb.checkMounts();  // the table at creation is no news
    EXPECT_TRUE(seen.isEmpty());
    table->points = {"/", "/boot", "/media/u/STICK"};
    usb.checkMounts();
    usb.checkMounts();  // a remount or an unrelated change: nothing
    table->points = {"/", "/media/u/STICK", "/media/u/SD", "/media/u/B"};
    usb.checkMounts();
    table->points = {"/"};
    usb.checkMounts();
    EXPECT_EQ(seen, (QList<Volume>{{true, "/media/u/STICK"},
                                   {false, "/boot"},
                                   {true, "/media/u/SD"},
                                   {true, "/media/u/B"},
                                   {false, "/media/u/STICK"},
                                   {false, "/media/u/SD"},
                                   {false, "/media/u/B"}}));
}

// devType comes from ID_MODEL_FROM_DATABASE, else ID_MODEL, else PRODUCT. The driver comes from
// DRIVER or ID_USB_DRIVER. The friendly name joins the vendor (the database name when given) and
// the model with a space, and is empty when neither is present. An empty map gives empty fields.
TEST(UsbWatcher, DescriptionsFromUdevProperties) {
    struct Case {
        QHash<QString, QString> props;
        QString devType, driver, friendly;
    };
    const Case cases[] = {
        {{{"ID_VENDOR_FROM_DATABASE", "Kingstone Corp."},
          {"ID_VENDOR", "Kingstone"},
          {"ID_MODEL_FROM_DATABASE", "DataTraveler 100"},
          {"ID_MODEL", "DT_100"},
          {"DRIVER", "usb"}},
         "DataTraveler 100",
         "usb",
         "Kingstone Corp. DataTraveler 100"},
        {{{"ID_VENDOR", "Generic"}, {"ID_MODEL", "Flash_Disk"}, {"PRODUCT", "58f/6387/100"}},
         "Flash_Disk",
         "",
         "Generic Flash_Disk"},
        {{{"PRODUCT", "46d/c077/7200"}, {"ID_USB_DRIVER", "usbhid"}}, "46d/c077/7200", "usbhid", ""},
        {{}, "", "", ""},
    };
    for (const Case& c : cases) {
        const UsbDeviceEvent e = describeUsbDevice(false, [&](const char* n) { return c.props.value(n); });
        EXPECT_FALSE(e.inserted);
        EXPECT_EQ(e.devType, c.devType);
        EXPECT_EQ(e.driverName, c.driver);
        EXPECT_EQ(e.friendlyName, c.friendly);
    }
}

// The handler is connected before mounting, so the arrival cannot be missed. Events for other
// mount points are ignored because the system may mount other things at the same time.
TEST(UsbWatcher, SeesARealMountAppearAndDisappear) {
    test::LoopMount stick;
    if (!stick.unavailable().isEmpty()) GTEST_SKIP() << "No real mount: " << stick.unavailable().toStdString();
    TUsbClass usb;  // the system's sources, as the main window makes them
    QList<Volume> seen;
    QObject::connect(&usb, &TUsbClass::OnDevVolume, [&](bool in, const QString& d) {
        if (d == stick.mountPoint()) seen.append({in, d});
    });
    if (!stick.mount()) GTEST_SKIP() << "This machine refuses the loop mount: " << stick.output().toStdString();
    // Allows up to 10 s for the change in the system mount table to reach the watcher.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 10000)) << "no event for the mount";
    EXPECT_EQ(seen, (QList<Volume>{{true, stick.mountPoint()}}));

    // A loop device is no removable drive: its arrival selects no stick.
    StickState state;
    state.VolumeEvent(true, stick.mountPoint());
    EXPECT_FALSE(state.USB_Insert);

    ASSERT_TRUE(stick.unmount()) << stick.output().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, 10000)) << "no event for the unmount";
    EXPECT_EQ(seen[1], (Volume{false, stick.mountPoint()}));
}
