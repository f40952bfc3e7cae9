/*
 * Keeps whole-picture snapshots in a fixed array indexed by pos_, with max_ marking the newest
 * state redo can reach. Every copy goes through copyArea and covers only the areaW_ x areaH_
 * corner.
 */
#include "editors/undostack.h"

#include "editors/drawtools.h"
#include "image/bitmap.h"

namespace vorn {

UndoStack::UndoStack(int areaW, int areaH) : areaW_(areaW), areaH_(areaH) {
    for (QImage& s : slots_) s = makeBitmap(areaW, areaH);
}

void UndoStack::clear() {
    undoEnabled_ = redoEnabled_ = false;
    pos_ = max_ = 0;
}

bool UndoStack::add(const QImage& bmp) {
    undoEnabled_ = true;
    redoEnabled_ = false;
    ++pos_;
    if (pos_ < kSlots) {
        copyArea(slots_[std::size_t(pos_)], bmp, areaW_, areaH_);
        max_ = pos_;
        return true;
    }
    // When full, pos_ climbs to 128 and is set back to 127, so no stored snapshot is overwritten.
    pos_ = kSlots - 1;
    return false;
}

bool UndoStack::undo(QImage& bmp) {
    redoEnabled_ = true;
    --pos_;
    if (pos_ >= 1) {
        copyArea(bmp, slots_[std::size_t(pos_)], areaW_, areaH_);
        return true;
    }
    // After one add pos_ is 1. Undo takes it to 0, it is put back to 1 and nothing is restored, so
    // slot 1 holds the oldest state.
    pos_ = 1;
    undoEnabled_ = false;
    return false;
}

bool UndoStack::redo(QImage& bmp) {
    undoEnabled_ = true;
    ++pos_;
    if (pos_ <= max_) {
        copyArea(bmp, slots_[std::size_t(pos_)], areaW_, areaH_);
        return true;
    }
    pos_ = max_;
    redoEnabled_ = false;
    return false;
}

}  // namespace vorn
