// The "Animation" tab: the list of the active image's animation slots, the frame editor,
// the frame strip and frame bar of the selected slot, its size, frame count and frame
// rate bars, the record sync of the current frame, the playback preview, the colour
// swatches and the two imports (one frame from a picture, a whole slot from a GIF).
#pragma once

#include "editors/slottab.h"

#include <array>
#include <functional>

class QToolButton;

namespace vorn {

class AnimFileCommands;

extern const SlotTabKind kAnimTab;

class AnimTab : public SlotEditorTab {
    Q_OBJECT

public:
    // The GIF import dialog shown for slot `slot`: true after OK, and then the dialog has
    // written the whole slot of the active image (size, frame count, frames).
    using ImportAnimation = std::function<bool(int slot)>;

    // The file commands reach the image through `hooks`; the picture and GIF imports are
    // plugged in afterwards.
    AnimTab(FlashState& state, Prompts& prompts, EditorHooks& hooks, TFormGetText& text, TFormColor& colours,
            QWidget* parent = nullptr);

    // The selected slot (0-based) and the current frame of every slot. Every frame access
    // uses frame Frame[Anim] of slot Anim of the active image.
    int selectedSlot() const { return Anim; }
    const std::array<int, 128>& currentFrames() const { return Frame; }
    // The next frame of the playback.
    int nextPlaybackFrame() const { return AnimateFrame; }

    // The collection file and GIF export commands of the "Function" box.
    AnimFileCommands& files() const { return *files_; }

    // Start-up of the editor: picture, undo, editor state, view, list and bars.
    void InitAnim();

    // ---- frame strip and frame bar ----
    // Shows frame `frame` of the selected slot and makes it current.
    void ChangeAnimFrame(int frame);
    // The strip's current column changed to ACol (click, keys or code).
    void sgFramesAnimSelectCell(int ACol);
    void sbAnimFrameChange(int position);
    // The strip's current column, -1 when none.
    int stripColumn() const;
    void setStripColumn(int ACol);
    // Renders the strip's visible cells now.
    void repaintFrames();
    // Repaints both cells of strip column ACol (number and frame), when the strip has it.
    void updateStripColumn(int ACol);
    // Paints strip cell (ACol, ARow) into Rect: the frame number above the frame.
    void drawFrameCell(QPainter& p, int ACol, int ARow, const QRect& Rect, bool current);

    // ---- frame count and rate ----
    void sbFrameCountChange(int n);
    void sbFrameRateChange(int n);

    // ---- playback ----
    void btnPlayAnimationClick();
    void btnStopAnimationClick() { stopPlayback(); }
    void AnimateTimerTimer();

    // ---- GIF import ----
    // Until a dialog is plugged in, "Import anim" stays disabled.
    void setImportAnimation(ImportAnimation dialog);
    void btnImportAnimationClick();

    // ImageEditor.
    // The animations were replaced or the mode switched: slot 0 and its frame 0 shown,
    // the bars following it, the flag cleared, the undo history based on that frame.
    void refreshFlash() override;
    void stopPlayback() override;

protected:
    int currentSlot() const override { return Anim; }
    QSize slotSize(int slot) const override;
    void storeSlotSize(int slot, int value, bool width) override;
    void renderThumbnail(QImage& bmp, int slot) override;
    void packWorking() override;
    bool selectCell(int ACol, int ARow) override;
    void afterRecordWrite() override;
    void beforeImport() override { stopPlayback(); }

private:
    struct SlotInfo {
        int frames = 0;
        int rate = 0;
    };
    struct FrameRef {
        int slot = -1;
        int frame = -1;
        bool operator==(const FrameRef&) const = default;
    };

    SlotInfo slotInfo(int slot) const;
    // Writes `frames` (or `rate`) of the slot in the active image.
    void storeSlotInfo(int slot, int value, bool frames);
    void buildControls(EditorHooks& hooks);
    // Frame `frame` of `slot` into the working picture; a pending edit of the frame shown
    // so far is written to that frame first.
    void showFrame(int slot, int frame);
    void keepPendingEdit();
    void repaintLists();
    // The strip's column count, without running its selection handler.
    void setStripColumnsQuietly(int columns);
    // The strip, the frame bar and the frame number point at `frame`, running no handler.
    void pointAtFrame(int frame);
    void setStripCurrentQuietly(int ACol);

    int Anim = 0;
    std::array<int, 128> Frame{};
    int AnimateFrame = 0;

    // Controls.
    QTableWidget* sgFramesAnim = nullptr;
    QScrollBar* sbAnimFrame = nullptr;
    QLabel* PanelAnimFrame = nullptr;
    QScrollBar* sbFrameCount = nullptr;
    QLabel* lFrameCount = nullptr;
    QScrollBar* sbFrameRate = nullptr;
    QLabel* lFrameRate = nullptr;
    QToolButton* btnPlayAnimation = nullptr;
    QToolButton* btnStopAnimation = nullptr;
    QTimer* AnimateTimer = nullptr;
    QPushButton* btnImportAnimation = nullptr;

    AnimFileCommands* files_ = nullptr;
    ImportAnimation importAnimation_;
    FrameRef shown_;           // the frame the working picture was taken from
    QImage stored_;            // scratch: the shown frame as the record holds it
    QImage stripThumbnail_;    // scratch of the strip painting
    bool stripQuiet_ = false;  // a strip column set by code without the handler
};

}  // namespace vorn
