// The controls of a tab or dialog, reached as the tests reach them: by object name.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <stdexcept>

namespace vorn::test {

// The one child of `owner` of type T with object name `name`. A name the owner lacks, or
// holds twice, throws: the test that asked fails with the name.
template <class T = QWidget>
T* control(const QObject& owner, const QString& name) {
    const QList<T*> found = owner.findChildren<T*>(name);
    if (found.size() != 1)
        throw std::logic_error(QStringLiteral("%1 controls named \"%2\" in %3")
                                   .arg(found.size())
                                   .arg(name, owner.objectName())
                                   .toStdString());
    return found.front();
}

}  // namespace vorn::test
