#include "usbstick/savetostick.h"

#include "image/safefile.h"

#include <QDir>
#include <QFileInfo>

namespace vorn {

QString stickSavedText() {
    return QStringLiteral("Dane zostały zapisane. Wyjmij pendrive i włóż do sterownika by go zaprogramować.");
}

QString stickNotSavedText() { return QStringLiteral("Dane nie zostały zapisane na pendrive. Dlaczego ?"); }

QString stickFilePath(const QString& drive) { return QDir(drive).filePath(QLatin1String(kStickFileName)); }

bool Savetopendrive(Prompts& prompts, StickState& stick, StickChooser& chooser, EditorHooks& hooks) {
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
    FlashState& state = hooks.image();
    const std::span<const std::uint8_t> image = activeImageBytes(std::as_const(state));
    const QString reason = image.empty() ? QStringLiteral("the colour mode selects no image")
                                         : writeFileSafely(path, image);
    if (!reason.isEmpty()) {
        prompts.error(stickNotSavedText() + u'\n' + writeErrorText(path, reason));
        return false;
    }
    state.clearEditedFlags();
    state.markActiveSaved();
    prompts.report(stickSavedText());
    return true;
}

void Formatpendrive(Prompts& prompts) { prompts.report(QStringLiteral("Not implemented yet")); }
void Loadfrompendrive(Prompts& prompts) { prompts.report(QStringLiteral("Not implemented yet")); }

}  // namespace vorn
