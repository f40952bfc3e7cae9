/*
 * A modal dialog that lists the sticks known to StickState and returns the drive text the user
 * picks. ShowModals resets the result, refreshes the list and runs exec. btnOKClick and
 * btnAnulujClick set res_ and choice_ before closing. A choice is possible only while the last
 * refresh found a stick, because OK stays disabled otherwise.
 */
#include "usbstick/formpendrive.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TFormPendrive::TFormPendrive(StickState& stick, QWidget* parent) : QDialog(parent), stick_(stick) {
    setObjectName(QStringLiteral("FormPendrive"));
    setWindowTitle(QStringLiteral("Specify the pendrive"));
    // Fixed size, a close box and nothing else.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    label = new QLabel(QStringLiteral("Choice pendrive from list. If You do not have it, remove, insert and refresh."));
    cbPEN = new QComboBox;
    cbPEN->setObjectName(QStringLiteral("cbPEN"));
    // The user may type a drive text, but NoInsert keeps typed text out of the item list.
    cbPEN->setEditable(true);
    cbPEN->setInsertPolicy(QComboBox::NoInsert);
    cbPEN->setMinimumContentsLength(24);
    // ShowModals refreshes before showing, so this text is replaced before the user sees it.
    cbPEN->setEditText(QStringLiteral("none"));
    label->setBuddy(cbPEN);
    btnOK = new QPushButton(QStringLiteral("Choose selected"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setEnabled(false);
    btnAnuluj = new QPushButton(QStringLiteral("Cancel"));
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    btnOdswiez = new QPushButton(QStringLiteral("Refresh"));
    btnOdswiez->setObjectName(QStringLiteral("btnOdswiez"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    buttons->addStretch();
    buttons->addWidget(btnOdswiez);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(cbPEN);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOK, &QPushButton::clicked, this, &TFormPendrive::btnOKClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &TFormPendrive::btnAnulujClick);
    connect(btnOdswiez, &QPushButton::clicked, this, &TFormPendrive::btnOdswiezClick);
}

bool TFormPendrive::ShowModals() {
    choice_.clear();
    // Closing with the close box rejects without btnAnulujClick, so this reset is what makes
    // ShowModals return false then.
    res_ = false;
    btnOdswiezClick();
    exec();
    return res_;
}

void TFormPendrive::btnOdswiezClick() {
    // Rescans first; the list and the OK button then follow USB_PEN_cnt.
    stick_.GetPendriveList();
    cbPEN->clear();
    if (stick_.USB_PEN_cnt > 0) {
        cbPEN->addItems(stick_.pendrives());
        cbPEN->setCurrentIndex(0);
        // Shows the first drive's text in the edit field.
        cbPEN->setEditText(stick_.USB_PEN[0]);
        btnOK->setEnabled(true);
    } else {
        btnOK->setEnabled(false);
        // When no stick is found, OK stays disabled and the field shows this word.
        cbPEN->setEditText(QStringLiteral("brak"));
    }
}

void TFormPendrive::btnOKClick() {
    choice_ = cbPEN->currentText();  // also a text the user typed
    res_ = true;
    accept();
}

void TFormPendrive::btnAnulujClick() {
    choice_.clear();
    res_ = false;
    reject();
}

}  // namespace vorn
