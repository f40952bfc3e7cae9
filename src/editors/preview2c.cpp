/*
 * Builds the export preview dialog: a fixed-font, non-wrapping memo above an options box with
 * three buttons, each wired to its own click handler. setLines fills the memo and lines() reads it
 * back as a list. The save handler asks for a path through the kept save dialog. It then turns
 * lines() into UTF-8 bytes with CR LF line ends through crlfLines and writes them with
 * writeFileSafely, reporting a failed write through the prompts. The clipboard handler copies the
 * whole memo text, and OK accepts the dialog.
 */
#include "editors/preview2c.h"

#include "image/safefile.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

// prompts_ is held by reference, so the Prompts object must outlive the dialog. Every child widget
// is parented to the dialog or its group box and is destroyed with it.
TFormPreview2C::TFormPreview2C(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("FormPreview2C"));
    setWindowTitle(QStringLiteral("Preview file to export"));
    resize(720, 520);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("C text"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    gbOptions = new QGroupBox(QStringLiteral("Options"), this);
    gbOptions->setObjectName(QStringLiteral("gbOptions"));
    // Makes one push button inside the options box, sets its object name and connects its clicked
    // signal to the given member handler of this dialog.
    auto button = [this](const char* name, const QString& caption, void (TFormPreview2C::*click)()) {
        auto* b = new QPushButton(caption, gbOptions);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);  // Return in the memo is a line break, not a button press
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    btnClipBoard = button("btnClipBoard", QStringLiteral("Clipboard + Copy all"), &TFormPreview2C::btnClipBoardClick);
    btnImportPicture = button("btnImportPicture", QStringLiteral("Save File"), &TFormPreview2C::btnImportPictureClick);
    btnOK = button("btnOK", QStringLiteral("OK"), &TFormPreview2C::btnOKClick);
    auto* options = new QHBoxLayout(gbOptions);
    options->addWidget(btnClipBoard);
    options->addWidget(btnImportPicture);
    options->addStretch();
    options->addWidget(btnOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(gbOptions);
}

void TFormPreview2C::setLines(const QStringList& lines) {
    Memo1->clear();
    // Joining with '\n' puts no line end after the last line. For example, {"a","b"} becomes
    // "a\nb", which lines() splits back into the same two lines.
    Memo1->setPlainText(lines.join(u'\n'));
}

QStringList TFormPreview2C::lines() const {
    const QString text = Memo1->toPlainText();
    // An empty memo gives no lines, not one empty line.
    if (text.isEmpty()) return {};
    QStringList out = text.split(u'\n');
    // Example: "a\nb\n" splits into "a", "b" and "", and the trailing empty piece is dropped.
    if (text.endsWith(u'\n')) out.removeLast();
    return out;
}

void TFormPreview2C::btnClipBoardClick() {
    // The clipboard gets the memo's whole text, not the selection. Selecting all only shows the
    // user what was copied.
    Memo1->selectAll();
    QGuiApplication::clipboard()->setText(Memo1->toPlainText());
}

FileDialogSpec TFormPreview2C::SaveDialog1() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Save to C file");
    spec.filter = QStringLiteral("Plik C (*.c)|*.c");
    spec.defaultExt = QStringLiteral("*.c");
    return spec;
}

void TFormPreview2C::btnImportPictureClick() {
    const QString path = saveDialog1_.saveFile(prompts_, SaveDialog1());
    // An empty path from the dialog writes nothing.
    if (path.isEmpty()) return;
    // The memo's current text is what is saved, so any edits the user made in the memo are
    // included.
    const QByteArray bytes = crlfLines(lines());
    if (const Result<void> written = writeFileSafely(path, bytes); !written)
        prompts_.error(writeErrorText(path, written.error()));
}

void TFormPreview2C::btnOKClick() { accept(); }

QByteArray crlfLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out += line.toUtf8();
        // Every line, the last included, gets CR LF. So {"a","b"} gives a, CR, LF, b, CR, LF, and
        // an empty list gives no bytes.
        out += "\r\n";
    }
    return out;
}

}  // namespace vorn
