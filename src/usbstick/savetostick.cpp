/*
 * Saves the active flash image to a file with a fixed name in the folder of the selected stick.
 * When StickState has no stick, the chooser is asked and its text is stored. That text must be an
 * existing absolute folder before anything is written. Each failure is reported through prompts
 * and returns false. Success clears the edited flags, marks the active image saved and reports.
 */
#include "usbstick/savetostick.h"

#include "image/safefile.h"

#include <QDir>
#include <QFileInfo>

namespace vorn {

QString stickSavedText() {
    return QStringLiteral("Dane zostały zapisane. Wyjmij pendrive i włóż do sterownika by go zaprogramować.");
}

QString stickNotSavedText() { return QStringLiteral("Dane nie zostały zapisane na pendrive. Dlaczego ?"); }

// Joins the drive folder and kStickFileName with a slash, for example "/media/stick" plus that
// name.
QString stickFilePath(const QString& drive) { return QDir(drive).filePath(QLatin1String(kStickFileName)); }

namespace {

// The stick file of the selected drive text, or why the text names no stick.
Result<QString> stickFileOf(const QString& drive) {
    if (drive.isEmpty())
        return fail(QStringLiteral("No pendrive was given. Choose the folder where the pendrive is mounted."));
    // A relative text such as "sdb1" fails even if it happens to exist under the working
    // directory.
    if (!QDir::isAbsolutePath(drive) || !QFileInfo(drive).isDir())
        return fail(QStringLiteral("The pendrive \"%1\" is not an existing folder. "
                                   "Choose the folder where the pendrive is mounted.")
                        .arg(drive));
    return stickFilePath(drive);
}

}  // namespace

bool Savetopendrive(Prompts& prompts, StickState& stick, StickChooser& chooser, EditorHooks& hooks) {
    if (!stick.USB_Insert) {
        // A cancelled chooser returns false with no message and leaves the stick state unchanged.
        if (!chooser.ShowModals()) return false;
        // The chooser's text is stored before it is checked; the check below undoes it on failure.
        stick.USB_Insert = true;
        stick.USB_Drive = chooser.choice();
    }
    const Result<QString> path = stickFileOf(stick.USB_Drive);
    if (!path) {
        // A text that names no stick must not stay selected, or every later save would fail.
        stick.USB_Insert = false;
        stick.USB_Drive.clear();
        prompts.error(stickNotSavedText() + u'\n' + path.error());
        return false;
    }
    FlashState& state = hooks.image();
    // as_const picks the const overload; the state is only changed after a successful write.
    const std::span<const std::uint8_t> image = activeImageBytes(std::as_const(state));
    // An empty byte span means the colour mode selects no image; it is reported as an error and no
    // file is written.
    const Result<void> written = image.empty() ? Result<void>(fail(QStringLiteral("the colour mode selects no image")))
                                               : writeFileSafely(*path, image);
    if (!written) {
        prompts.error(stickNotSavedText() + u'\n' + writeErrorText(*path, written.error()));
        return false;
    }
    // Flags are cleared only after the write succeeded, so a failed save leaves the image marked
    // as edited.
    state.clearEditedFlags();
    state.markActiveSaved();
    prompts.report(stickSavedText());
    return true;
}

// Both only show a text; nothing is read from or done to the stick.
void Formatpendrive(Prompts& prompts) { prompts.report(QStringLiteral("Not implemented yet")); }
void Loadfrompendrive(Prompts& prompts) { prompts.report(QStringLiteral("Not implemented yet")); }

}  // namespace vorn
