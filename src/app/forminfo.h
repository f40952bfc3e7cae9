// The About box: fixed text on drawn backgrounds; it closes only through its "ok" button.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vorn {

class TFormInfo : public QDialog {
    Q_OBJECT

public:
    explicit TFormInfo(QWidget* parent = nullptr);

    // Fills the lower text; runs before every showing.
    void FormShow();
    void btnWyslijClick();
    void reject() override;  // Escape does not close the box either

    QLabel* labelDown = nullptr;
    QPushButton* btnWyslij = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool closing_ = false;
};

// Text of the lower panel.
QString aboutText();

}  // namespace vorn
