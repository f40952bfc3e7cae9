// Tool buttons that show no text of their own, or a short one: the hint names them for
// tooltips and assistive technology alike.
#pragma once

#include <QString>
#include <QToolButton>

namespace vorn {

inline QToolButton* hintedButton(QWidget* parent, const QString& objectName, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
}

}  // namespace vorn
