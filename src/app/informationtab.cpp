/*
 * Builds the Information tab: a settings panel whose three combos edit the active image's LedX,
 * LedY and colour mode, two memos that show labelled summary values of that image, and a button
 * that fills a memo with field offsets of the three flash layouts. The generic lambdas take the
 * active image in whatever record type withActiveImage passes. The constructor registers the
 * refill and type selection with EditorHooks, the tab refills itself when shown from code, and
 * user choices reach the image only through the combos' activated signals.
 */
#include "app/informationtab.h"

#include "commands/colormode.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTextOption>
#include <QVBoxLayout>

#include <cstddef>
#include <iterator>

namespace vorn {
namespace {

// Indexed by the image's language byte, so 0 is English, 1 Polski and 2 Hindi.
const char* const sLang[] = {"English", "Polski", "Hindi"};

// Twelve labels in the order summaryValues yields its values: two versions, the language, eight
// array counts and the record size.
const char* const kSummaryLabels[] = {
    "Version :",    "Firmware :",   "Language :",   "Effects :", "Playlist :",   "Font 8x8 :",
    "Font 16x16 :", "Font 32x32 :", "Font 64x64 :", "Logos :",   "Animations :", "Flash size :"};

// "1.0A": major in decimal, minor as at least two upper-case hex digits.
QString versionText(u8 major, u8 minor) {
    // The minor byte becomes two hex digits before the whole string is upper-cased: major 1 with
    // minor 10 gives "1.0A", and minor 31 gives "1.1F".
    return QStringLiteral("%1.%2").arg(major).arg(minor, 2, 16, QLatin1Char('0')).toUpper();
}

// One line of the listing: a byte offset inside a flash record and the declaration text shown
// after it.
struct AddsField {
    std::size_t offset;
    const char* decl;
};

// Field lists of the listing. The declaration texts are the ones the firmware sources
// use and are shown as they stand, also where they no longer match the layout.
const AddsField kMonoFields[] = {
    {offsetof(sflashMono, version), "version     : uint8;"},
    {offsetof(sflashMono, effect), "effect      : array [0..255] of seffect;"},
    {offsetof(sflashMono, playlist), "playlist    : array [0..127] of splaylist;"},
    {offsetof(sflashMono, font8), "font8       : array [0..cfont8-1] of sfont8;"},
    {offsetof(sflashMono, font16), "font16      : array [0..cfont16-1] of sfont16;"},
    {offsetof(sflashMono, font32), "font32      : array [0..cfont32-1] of sfont32;"},
    {offsetof(sflashMono, font64), "font64      : array [0..cfont64-1] of sfont64;"},
    {offsetof(sflashMono, logo), "logo        : array [0..23] of slogoMono;"},
    {offsetof(sflashMono, anim), "anim        : array [0..AnimsMono-1] of sanimMono;"},
};

// The list stops at logo; kColorFieldsEnd lets the logo line report its size up to where anim
// begins.
const AddsField kColorFields[] = {
    {offsetof(sflashColor, version), "version     : uint8;"},
    {offsetof(sflashColor, effect), "effect      : array [0..255] of seffect;"},
    {offsetof(sflashColor, playlist), "playlist    : array [0..127] of splaylist;"},
    {offsetof(sflashColor, font8), "font8       : array [0..cfont8-1] of sfont8;"},
    {offsetof(sflashColor, font16), "font16      : array [0..cfont16-1] of sfont16;"},
    {offsetof(sflashColor, font32), "font32      : array [0..cfont32-1] of sfont32;"},
    {offsetof(sflashColor, font64), "font64      : array [0..cfont64-1] of sfont64;"},
    {offsetof(sflashColor, logo), "logo        : array [0..23] of slogocolor;"},
};
// Used only as the end bound of the last listed colour field.
constexpr std::size_t kColorFieldsEnd = offsetof(sflashColor, anim);

const AddsField kWltFields[] = {
    {offsetof(sflashColorWLT, version), "version     : uint8;"},
    {offsetof(sflashColorWLT, host), "host        : array [1..24] of uint8;"},
    {offsetof(sflashColorWLT, Wyrownanie), "Wyrownanie  : array [1..4096-42] of uint8;"},
    {offsetof(sflashColorWLT, FlashROM), "FlashROM    : array [1..128*1024] of uint8;"},
    {offsetof(sflashColorWLT, Screen1), "Screen1     : array [1..3,1..1280,1..32] of uint8;"},
    {offsetof(sflashColorWLT, Screen2), "Screen2     : array [1..3,1..1280,1..32] of uint8;"},
    {offsetof(sflashColorWLT, Screen3), "Screen3     : array [1..3,1..1280,1..32] of uint8;"},
    {offsetof(sflashColorWLT, font8), "font8       : array [0..7] of sfont8;"},
    {offsetof(sflashColorWLT, font16), "font16      : array [0..3] of sfont16;"},
    {offsetof(sflashColorWLT, font32), "font32      : array [0..1] of sfont32;"},
    {offsetof(sflashColorWLT, font64), "font64      : array [0..1] of sfont64;"},
    {offsetof(sflashColorWLT, logo), "logo        : array [0..23] of slogocolor;"},
    {offsetof(sflashColorWLT, anim), "logo        : array [0..1] of slogoanim;"},
};
// The offset of `ends` closes the size of the last listed field.
constexpr std::size_t kWltFieldsEnd = offsetof(sflashColorWLT, ends);

// offset TAB distance-to-next TAB declaration; the last field ends at `end`.
template <std::size_t N>
void addSizedLines(QStringList& out, const AddsField (&fields)[N], std::size_t end) {
    for (std::size_t i = 0; i < N; ++i) {
        // Each size is the gap to the next field's offset, and the last field uses `end`: a field
        // at 4 followed by one at 12 reports 8.
        const std::size_t next = i + 1 < N ? fields[i + 1].offset : end;
        out << QStringLiteral("%1\t%2\t%3")
                   .arg(fields[i].offset)
                   .arg(next - fields[i].offset)
                   .arg(QLatin1String(fields[i].decl));
    }
}

// Yields an array's element count as a compile-time constant; summaryValues applies it to the
// record's arrays.
template <class T, std::size_t N>
constexpr std::size_t countOf(const T (&)[N]) {
    return N;
}

QComboBox* makeCombo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    for (const char* item : items) c->addItem(QLatin1String(item));
    return c;
}

QPlainTextEdit* makeMemo(QWidget* parent, const char* name) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    // No wrapping keeps each listed line on a single row.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

QLabel* makeHeading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Starts from the label's own font, so only the weight changes.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

QStringList summaryValues(const FlashState& s) {
    QStringList v;
    // Fills `v` only inside the callback; the returned list holds exactly what the lambda
    // appended.
    withActiveImage(s, [&](const auto& img) {
        v << versionText(img.version, img.subvers) << versionText(img.firmware, img.subfirmware);
        // Only the three known languages have a name; a loaded file may hold any byte.
        v << (img.language < std::size(sLang) ? QLatin1String(sLang[img.language]) : QString::number(img.language));
        // Counts are the element counts of the active record's arrays, and sizeof img is that
        // record's size in bytes, so all nine values depend only on the record type, not on its
        // contents.
        for (std::size_t n :
             {countOf(img.effect), countOf(img.playlist), countOf(img.font8), countOf(img.font16), countOf(img.font32),
              countOf(img.font64), countOf(img.logo), countOf(img.anim), sizeof img})
            v << QString::number(n);
    });
    return v;
}

QStringList flashAddsLines() {
    // Mono lines carry an offset only, with no size column, because no end bound is given for this
    // layout.
    QStringList out{QStringLiteral("FlasMono")};
    for (const AddsField& f : kMonoFields) out << QStringLiteral("%1\t%2").arg(f.offset).arg(QLatin1String(f.decl));
    // A blank line separates the mono and colour listings; none comes before the third heading.
    out << QString() << QStringLiteral("FlashColor");
    addSizedLines(out, kColorFields, kColorFieldsEnd);
    out << QStringLiteral("FlashColorWLT");
    addSizedLines(out, kWltFields, kWltFieldsEnd);
    return out;
}

InformationTab::InformationTab(Prompts& prompts, EditorHooks& hooks, QWidget* parent)
    : QWidget(parent), prompts_(prompts), hooks_(hooks) {
    setObjectName(QStringLiteral("InformationTab"));

    CurvyPanel1_ = new QFrame(this);
    CurvyPanel1_->setObjectName(QStringLiteral("CurvyPanel1"));
    CurvyPanel1_->setFixedWidth(304);
    CurvyPanel1_->setAutoFillBackground(true);
    QPalette pal = CurvyPanel1_->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    CurvyPanel1_->setPalette(pal);

    // Index -1 leaves the width combo blank until tsInformationShow selects the image's value.
    ccPixX_ = makeCombo(CurvyPanel1_, "ccPixX", {"32", "48", "64", "80", "96", "112", "128", "144", "160"});
    ccPixX_->setCurrentIndex(-1);
    ccPixY_ = makeCombo(CurvyPanel1_, "ccPixY", {"8", "16", "24", "32", "40", "48", "56", "64"});
    // Index 1 starts the height combo at "16".
    ccPixY_->setCurrentIndex(1);
    ccColor_ = makeCombo(CurvyPanel1_, "ccColor", {});
    // The type combo's items follow kTypeItems, so an item's index is the one that switchColorMode
    // and selectType receive.
    for (const TypeItem& item : kTypeItems) ccColor_->addItem(QLatin1String(item.caption));
    ccColor_->setCurrentIndex(2);  // "7 color RGB": the start-up mode

    memoInfL_ = makeMemo(CurvyPanel1_, "memoInfL");
    memoInfR_ = makeMemo(CurvyPanel1_, "memoInfR");
    for (QPlainTextEdit* m : {memoInfL_, memoInfR_}) m->setReadOnly(true);
    // Right alignment pushes the labels against the values in the right-hand memo.
    QTextOption right = memoInfL_->document()->defaultTextOption();
    right.setAlignment(Qt::AlignRight);
    memoInfL_->document()->setDefaultTextOption(right);

    auto* grid = new QGridLayout;
    const std::pair<const char*, QComboBox*> rows[] = {
        {"Pixels X:", ccPixX_}, {"Pixels Y:", ccPixY_}, {"Type:", ccColor_}};
    int r = 0;
    for (const auto& [text, combo] : rows) {
        auto* label = new QLabel(QLatin1String(text), CurvyPanel1_);
        label->setBuddy(combo);
        // The accessible name drops the trailing colon, giving "Pixels X" for "Pixels X:".
        combo->setAccessibleName(QLatin1String(text).chopped(1));
        grid->addWidget(label, r, 0);
        grid->addWidget(combo, r++, 1);
    }
    auto* memos = new QHBoxLayout;
    memos->setSpacing(0);
    memos->addWidget(memoInfL_);
    memos->addWidget(memoInfR_);
    auto* panel = new QVBoxLayout(CurvyPanel1_);
    panel->addWidget(makeHeading(QStringLiteral("Settings panel"), CurvyPanel1_));
    panel->addLayout(grid);
    panel->addWidget(makeHeading(QStringLiteral("Information panel"), CurvyPanel1_));
    panel->addLayout(memos, 1);

    Button2_ = new QPushButton(QStringLiteral("Get Flash adds"), this);
    Button2_->setObjectName(QStringLiteral("Button2"));
    Memo1_ = makeMemo(this, "Memo1");
    Memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Placeholder text until the button fills the listing.
    Memo1_->setPlainText(QStringLiteral("Memo1"));
    auto* rightSide = new QVBoxLayout;
    rightSide->addWidget(Button2_, 0, Qt::AlignLeft);
    rightSide->addWidget(Memo1_, 1);

    auto* page = new QHBoxLayout(this);
    page->addWidget(CurvyPanel1_);
    page->addLayout(rightSide, 1);

    // `activated` is the user's choice only: a selection from code runs no handler.
    connect(ccColor_, &QComboBox::activated, this, [this] { ccColorChange(); });
    connect(ccPixX_, &QComboBox::activated, this, [this] { ccPixXChange(); });
    connect(ccPixY_, &QComboBox::activated, this, [this] { ccPixYChange(); });
    connect(Button2_, &QPushButton::clicked, this, [this] { Button2Click(); });
    // Registering here lets image commands refill this page or pick its type without holding a
    // reference to the tab.
    hooks_.setInformation(
        {.tsInformationShow = [this] { tsInformationShow(); }, .selectType = [this](int index) { selectType(index); }});
}

void InformationTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, so only shows made by the program, such as
    // a tab change, refill the page.
    if (!event->spontaneous()) tsInformationShow();  // not on a window restore
}

// Qt paints every widget double-buffered, so the refill does not flicker.
void InformationTab::tsInformationShow() {
    memoInfL_->clear();
    memoInfR_->clear();
    // The left memo always gets the twelve labels, even before the values are known.
    for (const char* label : kSummaryLabels) memoInfL_->appendPlainText(QLatin1String(label));
    const FlashState& image = hooks_.image();
    withActiveImage(image, [&](const auto& img) {
        // A width or height not among the combo's items gives -1 and leaves that combo blank; no
        // handler runs, since only activated is connected.
        ccPixX_->setCurrentIndex(GetPixXIndex(QString::number(img.LedX)));
        ccPixY_->setCurrentIndex(GetPixYIndex(QString::number(img.LedY)));
    });
    // Values are appended line by line so that each stands beside its label in the left memo.
    for (const QString& value : summaryValues(image)) memoInfR_->appendPlainText(value);
}

// The chosen item index is passed on; the mode switch itself, with its prompts, happens in
// switchColorMode.
void InformationTab::ccColorChange() { switchColorMode(ccColor_->currentIndex(), prompts_, hooks_); }

void InformationTab::storePixels(const QComboBox* combo, bool width) {
    bool ok = false;
    // Base 10 parsing; an empty or blank combo fails and is rejected by the next line.
    const int value = combo->currentText().toInt(&ok, 10);
    if (!ok) return;  // not a number: the record keeps its value
    // Only the low byte is stored; every listed item is at most 160 and fits a u8 unchanged.
    withActiveImage(hooks_.image(), [&](auto& img) { (width ? img.LedX : img.LedY) = static_cast<u8>(value & 0xFF); });
}

void InformationTab::ccPixXChange() { storePixels(ccPixX_, true); }
void InformationTab::ccPixYChange() { storePixels(ccPixY_, false); }

namespace {
// Index of the last item whose text equals pix exactly; -1 when none does.
int lastIndexOf(const QComboBox* combo, const QString& pix) {
    // The scan keeps the last match; with these combos' distinct items it equals the only match.
    int found = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == pix) found = i;
    return found;
}
}  // namespace

int InformationTab::GetPixXIndex(const QString& pix) const { return lastIndexOf(ccPixX_, pix); }
int InformationTab::GetPixYIndex(const QString& pix) const { return lastIndexOf(ccPixY_, pix); }

void InformationTab::Button2Click() {
    Memo1_->clear();
    // The listing is rebuilt from scratch on every click, replacing the placeholder or any earlier
    // text.
    for (const QString& line : flashAddsLines()) Memo1_->appendPlainText(line);
}

void InformationTab::selectType(int index) {
    // An index outside the items becomes -1 and clears the selection instead of keeping the old
    // item.
    ccColor_->setCurrentIndex(index >= 0 && index < ccColor_->count() ? index : -1);
}

}  // namespace vorn
