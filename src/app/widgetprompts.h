// The prompts shown on screen: QMessageBox, QFileDialog, QFontDialog.
#pragma once

#include "interfaces/prompts.h"

class QWidget;

namespace vorn {

class WidgetPrompts final : public Prompts {
public:
    explicit WidgetPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    bool ask(const QString& question) override;
    bool confirm(const QString& question) override;
    void report(const QString& text) override;
    void error(const QString& text) override;
    QString openFile(const FileDialogSpec& spec) override;
    QString saveFile(const FileDialogSpec& spec) override;
    bool chooseFont(QFont& font) override;

private:
    // The open modal dialog when there is one, so a prompt stays above a dialog that is
    // kept on top; otherwise the main window.
    QWidget* owner() const;

    QWidget* parent_;
};

}  // namespace vorn
