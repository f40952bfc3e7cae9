/*
 * Builds the Keyboard page: a tab set with an empty Standard page, a Devanagari tab holding
 * consonant, vowel and cluster editor pages, and a Polskie table for the cluster keys. Only the
 * vowel page has controls: a stretched glyph label, a font list, a key field with Alt and Shift
 * boxes and a code label, and a grid whose cells are all painted by sgVowelDrawCell through
 * VowelDelegate. Key presses and clicks on the key field reach eVowelKeyKeyDown and eVowelKeyClick
 * through the tab's event filter, while textChanged keeps the field short. RunOnce fills Gloska,
 * and Button1Click copies cZbitki into sgKey.
 */
#include "keyboard/keyboardtab.h"

#include "image/bitmap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Row 0 holds the titles and rows 1 to 256 stand for codes 0 to 255. The columns are number,
// character, font box and information.
constexpr int kVowelRows = 257, kVowelColumns = 4;
constexpr int kKeyGridRows = 400;

// Hands every cell of the vowel grid to the tab's painter.
class VowelDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the tab and uses it on every paint, so the tab must outlive the
    // delegate.
    VowelDelegate(const KeyboardTab& tab, QObject* parent) : QStyledItemDelegate(parent), tab_(tab) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        // Replaces the default painting entirely, so no item text is drawn. The column is passed
        // before the row, as sgVowelDrawCell expects.
        tab_.sgVowelDrawCell(*p, index.column(), index.row(), opt.rect);
    }

private:
    const KeyboardTab& tab_;
};

// Starts from the default application font and changes only its size and weight.
QFont pointFont(int points, bool bold = false) {
    QFont f;
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QWidget* editorPage(const QString& caption, QWidget* content = nullptr) {
    auto* page = new QWidget;
    auto* box = new QGroupBox(caption, page);
    // The group box always gets a layout, which stays empty when no content is given.
    box->setLayout(new QVBoxLayout);
    if (content) box->layout()->addWidget(content);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);
    return page;
}

}  // namespace

KeyboardTab::KeyboardTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("KeyboardTab"));
    pcKeyboard = new QTabWidget(this);
    pcKeyboard->setObjectName(QStringLiteral("pcKeyboard"));
    pcKeyboard->addTab(new QWidget, QStringLiteral("Standard"));

    // Created without a parent; addTab reparents it into pcKeyboard.
    pcDevanagari = new QTabWidget;
    pcDevanagari->setObjectName(QStringLiteral("pcDevanagari"));
    pcDevanagari->addTab(editorPage(QStringLiteral("Devanagari consonant editor")), QStringLiteral("Consonant"));
    pcDevanagari->addTab(editorPage(QStringLiteral("Devanagari vowel editor"), buildVowelPage()),
                         QStringLiteral("Vowel"));
    pcDevanagari->addTab(editorPage(QStringLiteral("Devanagari cluster editor")), QStringLiteral("Cluster"));
    pcKeyboard->addTab(pcDevanagari, QStringLiteral("Devanagari"));

    // Created without a parent; the addTab below hands it to pcKeyboard.
    sgKey = new QTableWidget(kKeyGridRows, kZbitkiColumns);
    sgKey->setObjectName(QStringLiteral("sgKey"));
    sgKey->setAccessibleName(QStringLiteral("Cluster keys"));
    pcKeyboard->addTab(sgKey, QStringLiteral("Polskie"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcKeyboard);
}

QWidget* KeyboardTab::buildVowelPage() {
    auto* page = new QWidget;
    ImgVowel = new QLabel(page);
    ImgVowel->setObjectName(QStringLiteral("ImgVowel"));
    ImgVowel->setAccessibleName(QStringLiteral("Vowel glyph"));
    // At 128 x 128 pixels, the 16 x 16 picture set in InitVowel shows at eight times its size.
    ImgVowel->setFixedSize(128, 128);
    ImgVowel->setScaledContents(true);  // the picture is shown stretched
    cbVowel = new QComboBox(page);
    cbVowel->setObjectName(QStringLiteral("cbVowel"));
    cbVowel->addItems({QStringLiteral("Fonts 16x16 bank 2"), QStringLiteral("Fonts 16x16 bank 3"),
                       QStringLiteral("Fonts 16x16 bank 4"), QStringLiteral("Fonts 32x32 bank 2"),
                       QStringLiteral("Fonts 64x64 bank 2")});
    eVowelKey = new QLineEdit(page);
    eVowelKey->setObjectName(QStringLiteral("eVowelKey"));
    eVowelKey->setAccessibleName(QStringLiteral("Vowel key"));
    // The tab's eventFilter sees each event of eVowelKey before the field itself does.
    eVowelKey->installEventFilter(this);
    cbVowelAlt = new QCheckBox(QStringLiteral("Alt"), page);
    cbVowelAlt->setObjectName(QStringLiteral("cbVowelAlt"));
    cbVowelShift = new QCheckBox(QStringLiteral("Shift"), page);
    cbVowelShift->setObjectName(QStringLiteral("cbVowelShift"));
    lVowelKeyCode = new QLabel(page);
    lVowelKeyCode->setObjectName(QStringLiteral("lVowelKeyCode"));

    sgVowel = new QTableWidget(kVowelRows, kVowelColumns, page);
    sgVowel->setObjectName(QStringLiteral("sgVowel"));
    sgVowel->setAccessibleName(QStringLiteral("Vowels"));
    sgVowel->horizontalHeader()->hide();
    sgVowel->verticalHeader()->hide();
    // Rows default to 70 pixels and the title row is 24. Column 2 is 70 wide, which fits the 66 x
    // 66 outline drawn in every data row.
    sgVowel->verticalHeader()->setDefaultSectionSize(70);
    sgVowel->setRowHeight(0, 24);
    sgVowel->setColumnWidth(2, 70);
    // The delegate is parented to sgVowel, so the table deletes it.
    sgVowel->setItemDelegate(new VowelDelegate(*this, sgVowel));

    connect(eVowelKey, &QLineEdit::textChanged, this, &KeyboardTab::eVowelKeyChange);

    auto* keyRow = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(eVowelKey), static_cast<QWidget*>(cbVowelAlt),
                       static_cast<QWidget*>(cbVowelShift), static_cast<QWidget*>(lVowelKeyCode)})
        keyRow->addWidget(w);
    auto* side = new QVBoxLayout;
    side->addWidget(ImgVowel);
    side->addWidget(cbVowel);
    side->addLayout(keyRow);
    side->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(side);
    // Stretch factor 1 gives the grid all spare width beside the side column.
    layout->addWidget(sgVowel, 1);
    return page;
}

void KeyboardTab::InitVowel() {
    // Puts a white 16 x 16 placeholder in the glyph label and selects the first font entry.
    QImage white(16, 16, kBitmapFormat);
    white.fill(Qt::white);
    ImgVowel->setPixmap(QPixmap::fromImage(white));
    cbVowel->setCurrentIndex(0);
    sgVowel->viewport()->repaint();  // paints nothing while the page is hidden
}

void KeyboardTab::RunOnce() { GloskaDevanagariSet(); }

// The qualified name calls the free function from devanagari.h, not this member, which would
// otherwise recurse.
void KeyboardTab::GloskaDevanagariSet() { Gloska = vorn::GloskaDevanagariSet(); }

void KeyboardTab::Button1Click() {
    for (int r = 0; r < kZbitkiRows; ++r)
        for (int c = 0; c < kZbitkiColumns; ++c) {
            const std::u16string_view cell = cZbitki(r, c);
            // Each call creates new items. setItem deletes any item already in the cell, so
            // repeated clicks do not pile items up.
            sgKey->setItem(r, c, new QTableWidgetItem(QString::fromUtf16(cell.data(), qsizetype(cell.size()))));
        }
}

void KeyboardTab::sgVowelDrawCell(QPainter& p, int col, int row, const QRect& rect) const {
    // save and restore keep this cell's font, pen and brush from leaking into the next cell
    // painted.
    p.save();
    p.setPen(Qt::black);
    if (row == 0) {
        static const char* const kTitles[kVowelColumns] = {"L.p.", "ASCII", "Font", "Information"};
        p.setFont(pointFont(11));
        // The bounds check means a column outside 0..3 draws no title.
        if (col >= 0 && col < kVowelColumns) p.drawText(rect, Qt::AlignCenter, QLatin1String(kTitles[col]));
    } else if (col == 0) {
        p.setFont(pointFont(14));
        // Shows the code of the row: row 1 shows 0 and row 256 shows 255.
        p.drawText(rect, Qt::AlignCenter, QString::number(row - 1));
    } else if (col == 1) {
        p.setFont(pointFont(32, true));
        // Draws the character whose code is row-1, in 32-point bold.
        p.drawText(rect, Qt::AlignCenter, QString(QChar(row - 1)));
    } else if (col == 2) {
        // A 64 x 64 box centred on the cell: a 70 x 70 cell at (0,0) has centre (34,34), so the
        // box starts at (2,2). Column 3 and any other column get nothing.
        const QRect box(rect.center().x() - 32, rect.center().y() - 32, 64, 64);
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(-1, -1, 0, 0));  // a 66 x 66 outline around the 64 x 64 box
    }
    p.restore();
}

void KeyboardTab::eVowelKeyKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    cbVowelAlt->setChecked(modifiers & Qt::AltModifier);
    cbVowelShift->setChecked(modifiers & Qt::ShiftModifier);
    // Only the low byte of the key code is kept. Qt::Key_A (0x41) gives 65, while keys such as
    // Qt::Key_Escape (0x01000000) give 0.
    VowelKey = static_cast<std::uint8_t>(key & 0xFF);
    const QString hex = QStringLiteral("%1").arg(VowelKey, 2, 16, QLatin1Char('0')).toUpper();
    // For VowelKey 65 the label reads "A" 65 $41; the hex part is always two upper-case digits.
    lVowelKeyCode->setText(
        QStringLiteral("\"%1\" %2 $%3").arg(QString(QChar(VowelKey)), QString::number(VowelKey), hex));
}

void KeyboardTab::eVowelKeyChange() {
    const QString t = eVowelKey->text();
    // A longer text is replaced by its next-to-last character: "ab" becomes "a" and "abc" becomes
    // "b". setText emits textChanged again, but the new one-character text ends that second round.
    if (t.size() > 1) eVowelKey->setText(t.mid(t.size() - 2, 1));
}

void KeyboardTab::eVowelKeyClick() {
    // Only the modifier boxes and the text are reset; VowelKey and lVowelKeyCode keep the last
    // key.
    cbVowelAlt->setChecked(false);
    cbVowelShift->setChecked(false);
    eVowelKey->clear();
}

bool KeyboardTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eVowelKey) {
        // The key press is handled before the field gets it, so the checkboxes and code label
        // update even though the field then inserts text.
        if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            eVowelKeyKeyDown(k->key(), k->modifiers());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            eVowelKeyClick();
        }
    }
    // The base filter returns false, so eVowelKey still receives every event.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vorn
