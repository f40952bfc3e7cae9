// The stick chooser: lists the removable drives and lets the user pick one or type a
// drive text, when "Save to pendrive" knows no stick.
#pragma once

#include "usbstick/savetostick.h"
#include "usbstick/stickstate.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace vorn {

class TFormPendrive : public QDialog, public StickChooser {
    Q_OBJECT
public:
    explicit TFormPendrive(StickState& stick, QWidget* parent = nullptr);

    // Rebuilds the list and shows the chooser modally; true when the user chose a
    // drive, whose text is then choice().
    bool ShowModals() override;
    QString choice() const override { return choice_; }
    bool res() const { return res_; }

    void btnOdswiezClick();  // "Refresh"
    void btnOKClick();       // "Choose selected"
    void btnAnulujClick();   // "Cancel"

    QLabel* label;
    QComboBox* cbPEN;
    QPushButton* btnOK;
    QPushButton* btnAnuluj;
    QPushButton* btnOdswiez;

private:
    StickState& stick_;
    bool res_ = false;
    QString choice_;
};

}  // namespace vorn
