/*
 * Shows the Prompts interface as modal Qt dialogs: yes/no and OK message boxes, open and save file
 * dialogs, and the font dialog. Each prompt is parented to the open modal dialog, or else to the
 * main window, and blocks until it is closed.
 */
#include "app/widgetprompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace vorn {

namespace {

bool yesNo(QWidget* parent, const QString& caption, const QString& question) {
    QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No, parent);
    // Plain text, so markup characters in a question are shown as they are.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Enter answers Yes, while Escape or closing the box answers No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void okBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    // The caption is the application name, which main sets to the application title.
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString runFileDialog(QWidget* parent, const FileDialogSpec& spec, QFileDialog::AcceptMode mode) {
    QFileDialog d(parent, spec.title, spec.startDir, pipeFilterToQt(spec.filter));
    d.setAcceptMode(mode);
    // Opening accepts only an existing file, while saving also accepts a new name.
    d.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    d.setDefaultSuffix(suffixOf(spec.defaultExt));
    // The overwrite question is asked only when the spec asks for it.
    if (!spec.confirmOverwrite) d.setOption(QFileDialog::DontConfirmOverwrite);
    if (!spec.proposedName.isEmpty()) d.selectFile(spec.proposedName);
    // Cancel, or no file chosen, returns an empty string, which callers take as cancelled.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().constFirst();
}

}  // namespace

QWidget* WidgetPrompts::owner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return parent_;
}

bool WidgetPrompts::ask(const QString& question) { return yesNo(owner(), QStringLiteral("Information"), question); }
bool WidgetPrompts::confirm(const QString& question) { return yesNo(owner(), QStringLiteral("Confirm"), question); }
void WidgetPrompts::report(const QString& text) { okBox(owner(), QMessageBox::NoIcon, text); }
void WidgetPrompts::error(const QString& text) { okBox(owner(), QMessageBox::Critical, text); }
QString WidgetPrompts::openFile(const FileDialogSpec& spec) {
    return runFileDialog(owner(), spec, QFileDialog::AcceptOpen);
}
QString WidgetPrompts::saveFile(const FileDialogSpec& spec) {
    return runFileDialog(owner(), spec, QFileDialog::AcceptSave);
}

bool WidgetPrompts::chooseFont(QFont& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, owner());
    // The caller's font changes only on OK.
    if (ok) font = chosen;
    return ok;
}

}  // namespace vorn
