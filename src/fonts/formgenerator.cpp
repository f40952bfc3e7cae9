/*
 * Builds the Generator dialog: a three-item code-range radio group and a generate button above a
 * read-only, unwrapped, monospace memo. Each generation asks the FontGenerator for text from the
 * image that the hooks hand out, then puts that text in the memo and on the clipboard. The range
 * radio only changes the generator's setting. exportFontBankAsC sets the size and bank from a menu
 * tag before showing the dialog.
 */
#include "fonts/formgenerator.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorn {

TFormGenerator::TFormGenerator(EditorHooks& hooks, QWidget* parent) : QDialog(parent), hooks_(hooks) {
    setObjectName(QStringLiteral("FormGenerator"));
    setWindowTitle(QStringLiteral("Generator"));
    setModal(true);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel1"));
    rgPrzedzial = new QGroupBox(QStringLiteral("Przedział"), top);
    rgPrzedzial->setObjectName(QStringLiteral("rgPrzedzial"));
    rgPrzedzialItems = new QButtonGroup(this);
    auto* items = new QHBoxLayout(rgPrzedzial);
    const QString captions[] = {QStringLiteral("256 znaków"), QStringLiteral(" 0 -> 128"), QStringLiteral("32 -> 128")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(captions[i], rgPrzedzial);
        b->setObjectName(QStringLiteral("rgPrzedzial%1").arg(i));
        rgPrzedzialItems->addButton(b, i);
        items->addWidget(b);
    }
    // Item 0 is checked before the idToggled connection below exists, so this start-up choice is
    // not forwarded to the generator.
    rgPrzedzialItems->button(0)->setChecked(true);
    btnGenerate = new QPushButton(QStringLiteral("Generuj i kopiuj do schowka"), top);
    btnGenerate->setObjectName(QStringLiteral("btnGenerate"));
    btnGenerate->setDefault(true);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->addWidget(rgPrzedzial);
    topLayout->addStretch();
    topLayout->addWidget(btnGenerate);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("C source"));
    Memo1->setReadOnly(true);
    Memo1->setUndoRedoEnabled(false);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Lucida Console"));
    mono.setStyleHint(QFont::Monospace);
    mono.setFixedPitch(true);
    mono.setPixelSize(13);
    Memo1->setFont(mono);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, QColor(0x00, 0x00, 0x80));  // navy
    pal.setColor(QPalette::Text, QColor(0xFF, 0xFF, 0x00));  // yellow
    Memo1->setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(Memo1, 1);
    resize(866, 623);

    // idToggled fires both for the button turning off and for the one turning on, so only the
    // turn-on is forwarded and each choice reaches the generator once.
    connect(rgPrzedzialItems, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) rgPrzedzialClick(id);
    });
    connect(btnGenerate, &QPushButton::clicked, this, &TFormGenerator::btnGenerateClick);
}

void TFormGenerator::ShowModals() {
    Memo1->clear();
    // Generation runs before exec because exec blocks until the dialog closes, so the memo and the
    // clipboard are already filled when the dialog appears.
    btnGenerateClick();
    exec();
}

void TFormGenerator::btnGenerateClick() {
    const QString text = generator.FontToText(hooks_.image());
    Memo1->setPlainText(text);
    Memo1->selectAll();
    // From the text itself: the memo's own copy would turn a no-break space into a blank.
    QGuiApplication::clipboard()->setText(text);
}

void TFormGenerator::rgPrzedzialClick(int item) { generator.rgPrzedzialClick(item); }

void exportFontBankAsC(TFormGenerator& dialog, int tag) {
    // Only the size and the bank come from the tag; the code range stays at whatever item was
    // chosen last, because the generator is kept for the whole run.
    const FontExportTarget t = decodeExpFntTag(tag);
    dialog.generator.FontSize = t.FontSize;
    dialog.generator.FontSelect = t.FontSelect;
    dialog.ShowModals();
}

}  // namespace vorn
