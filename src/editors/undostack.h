// Whole-picture undo history of a pixel editor: 128 snapshots, slot 0 never used, so
// 127 fit. The counters and the two button states are the whole observable state.
#pragma once

#include <QImage>

#include <array>

namespace vorn {

class UndoStack {
public:
    static constexpr int kSlots = 128;

    // Each snapshot holds the top-left areaW x areaH of the working picture.
    UndoStack(int areaW, int areaH);

    // Empty: both buttons off, position and newest slot 0.
    void clear();
    // Snapshot of bmp above the position, discarding the redo states. False when the
    // stack is full: nothing is stored (the position stays at 127).
    bool add(const QImage& bmp);
    // One step back; restores into bmp and returns true, or false when below slot 1.
    bool undo(QImage& bmp);
    // One step forward; false when already at the newest slot.
    bool redo(QImage& bmp);

    int pos() const { return pos_; }
    int newest() const { return max_; }
    bool undoEnabled() const { return undoEnabled_; }
    bool redoEnabled() const { return redoEnabled_; }
    const QImage& slot(int i) const { return slots_.at(std::size_t(i)); }

private:
    int areaW_, areaH_;
    std::array<QImage, kSlots> slots_;
    int pos_ = 0;
    int max_ = 0;
    bool undoEnabled_ = false;
    bool redoEnabled_ = false;
};

}  // namespace vorn
