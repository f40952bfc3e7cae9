/*
 * Builds and runs the modal dialog that takes the text tool's text and font. ShowModals copies the
 * caller's font into working_, refreshes the labels through FontRaport and blocks in exec. The
 * font button edits working_ through prompts_.chooseFont. OK stores the edit's text in myText and
 * sets choice, and choice alone decides whether the font is copied back.
 */
#include "editors/textdialog.h"

#include "interfaces/prompts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vorn {

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the default title-bar
// buttons.
TFormGetText::TFormGetText(Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), prompts_(prompts) {
    setObjectName(QStringLiteral("FormGetText"));
    setWindowTitle(QStringLiteral("Enter text and choice font"));
    QFont face(QStringLiteral("Verdana"));
    face.setPixelSize(16);
    setFont(face);

    Label1 = new QLabel(QStringLiteral("Enter text:"), this);
    tEdit = new QLineEdit(QStringLiteral("Example text"), this);
    tEdit->setAlignment(Qt::AlignCenter);
    LParam1 = new QLabel(QStringLiteral("Param1"), this);
    LParam2 = new QLabel(QStringLiteral("Param2"), this);
    LParam3 = new QLabel(QStringLiteral("Param3"), this);
    bChoiceFont = new QPushButton(QStringLiteral("Choice Font"), this);
    bOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bOK->setDefault(true);
    // Label1 is left out of this table, so it gets no object name.
    const std::pair<QWidget*, const char*> names[] = {
        {tEdit, "tEdit"},        {LParam1, "LParam1"},         {LParam2, "LParam2"},
        {LParam3, "LParam3"},    {bChoiceFont, "bChoiceFont"}, {bOK, "bOK"},
        {btnCancel, "btnCancel"}};
    for (auto [w, n] : names) w->setObjectName(QLatin1String(n));

    // The font button sits on the left, and OK and Cancel sit on the right after the stretch.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bChoiceFont);
    buttons->addStretch();
    buttons->addWidget(bOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(tEdit), static_cast<QWidget*>(LParam1),
                       static_cast<QWidget*>(LParam2), static_cast<QWidget*>(LParam3)})
        layout->addWidget(w);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(434, 220);

    connect(bChoiceFont, &QPushButton::clicked, this, &TFormGetText::bChoiceFontClick);
    connect(bOK, &QPushButton::clicked, this, &TFormGetText::bOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFormGetText::btnCancelClick);
}

bool TFormGetText::ShowModals(TextFont& Fnt) {
    working_ = Fnt;
    FontRaport();
    // Reset before exec, so any close other than OK, such as Escape, counts as a cancel.
    choice = false;
    // Centres on the dialog's own screen, or on the primary screen if it has none. With neither,
    // the dialog opens where it was.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    exec();
    // Only OK copies working_ back, so a cancel leaves Fnt as it came in.
    if (choice) Fnt = working_;
    return choice;
}

QString TFormGetText::styleWords(const QFont& f) {
    // One bit per style: bold with italic gives 3, while bold with underline gives 5 and falls to
    // the default.
    const int set = (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0);
    switch (set) {
    case 1: return QStringLiteral("bold ");
    case 2: return QStringLiteral("italic ");
    case 3: return QStringLiteral("bold, italic ");
    case 4: return QStringLiteral("underline ");
    case 8: return QStringLiteral("strikeout ");
    default: return {};  // none, or a mix with underline or strikeout
    }
}

void TFormGetText::FontRaport() {
    LParam1->setText(QStringLiteral("Font name : ") + working_.font.family());
    // fontPointSize converts pixel fonts, so a 16-pixel face shows as (16*72+48)/96 = 12.
    LParam2->setText(QStringLiteral("Font size : ") + QString::number(fontPointSize(working_.font)));
    LParam3->setText(QStringLiteral("Font style: ") + styleWords(working_.font));
    working_.color = 0x000000;  // a colour from the font dialog never reaches the text tool
    tEdit->setFont(working_.font);
}

void TFormGetText::bChoiceFontClick() {
    // The dialog works on a copy, which is taken over only when chooseFont returns true.
    QFont f = working_.font;
    if (!prompts_.chooseFont(f)) return;
    working_.font = f;
    FontRaport();
}

void TFormGetText::bOKClick() {
    choice = true;
    // Set before accept, so ShowModals and askTextWith can read it once exec returns.
    myText = tEdit->text();
    accept();
}

void TFormGetText::btnCancelClick() {
    choice = false;
    reject();
}

bool askTextWith(TFormGetText& dialog, TextFont& font, QString& text) {
    // On a cancel, both font and text stay as the caller passed them.
    if (!dialog.ShowModals(font)) return false;
    text = dialog.myText;
    return true;
}

}  // namespace vorn
