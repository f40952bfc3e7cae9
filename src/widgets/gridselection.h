// A grid's current-cell guard: every change of the current cell (click, drag, keys,
// code) asks first and may be refused (a question about unsaved edits, say).
#pragma once

#include <QItemSelectionModel>

#include <functional>

namespace vorn {

class GuardedSelectionModel : public QItemSelectionModel {
public:
    using QItemSelectionModel::QItemSelectionModel;

    // Asked before the current cell moves to another index; false refuses the move.
    std::function<bool(const QModelIndex&)> canSelect;

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
        if (index.isValid() && index != currentIndex() && canSelect && !canSelect(index)) return;
        QItemSelectionModel::setCurrentIndex(index, command);
        if (index.isValid()) QItemSelectionModel::select(QItemSelection(index, index), ClearAndSelect | Rows);
    }
    // The selection only mirrors the current row, so a refused drag cannot move it.
    void select(const QItemSelection&, SelectionFlags) override {}
    void select(const QModelIndex&, SelectionFlags) override {}
};

}  // namespace vorn
