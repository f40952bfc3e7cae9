// An editor that only notes what the commands asked of it, and the record sync hold it saw.
#pragma once

#include "interfaces/editorhooks.h"

#include <QStringList>

#include <functional>

namespace vorn::test {

class RecordingEditor final : public ImageEditor {
public:
    RecordingEditor(QString name, QStringList& calls, const FlashState& state)
        : name_(std::move(name)), calls_(calls), state_(state) {}
    QList<int> holds;  // syncHolds at each refresh

    void refreshFlash() override {
        calls_ << name_;
        holds << state_.syncHolds;
    }
    void afterImageReset(ColorMode m) override { calls_ << QStringLiteral("%1Reset%2").arg(name_).arg(storedMode(m)); }
    void flush() override { calls_ << name_ + QStringLiteral("Flush"); }
    void stopPlayback() override { calls_ << name_ + QStringLiteral("Stop"); }

private:
    QString name_;
    QStringList& calls_;
    const FlashState& state_;
};

// One recording editor per role, registered with `hooks`, plus the Information tab's
// and the height spins' steps.
struct RecordingEditors {
    RecordingEditors(EditorHooks& hooks, QStringList& calls, const FlashState& s)
        : logo(QStringLiteral("logo"), calls, s), anim(QStringLiteral("anim"), calls, s),
          font8(QStringLiteral("font8"), calls, s), font16(QStringLiteral("font16"), calls, s),
          font32(QStringLiteral("font32"), calls, s), font64(QStringLiteral("font64"), calls, s) {
        hooks.registerEditor(EditorRole::Logo, &logo);
        hooks.registerEditor(EditorRole::Anim, &anim);
        hooks.registerEditor(EditorRole::Font8, &font8);
        hooks.registerEditor(EditorRole::Font16, &font16);
        hooks.registerEditor(EditorRole::Font32, &font32);
        hooks.registerEditor(EditorRole::Font64, &font64);
        hooks.setInformation({.tsInformationShow = [&calls] { calls << QStringLiteral("info"); },
                              .selectType = [&calls](int i) { calls << QStringLiteral("type%1").arg(i); }});
        hooks.setRefreshHeightFont([&calls] { calls << QStringLiteral("heights"); });
    }
    RecordingEditor logo, anim, font8, font16, font32, font64;
};

}  // namespace vorn::test

namespace vorn::test {

// An editor whose refresh runs a test's function.
class RefreshProbe final : public ImageEditor {
public:
    explicit RefreshProbe(std::function<void()> onRefresh) : onRefresh_(std::move(onRefresh)) {}
    void refreshFlash() override { onRefresh_(); }

private:
    std::function<void()> onRefresh_;
};

// An editor whose flush runs a test's function: the edit it still had pending.
class FlushProbe final : public ImageEditor {
public:
    explicit FlushProbe(std::function<void()> onFlush) : onFlush_(std::move(onFlush)) {}
    void refreshFlash() override {}
    void flush() override { onFlush_(); }

private:
    std::function<void()> onFlush_;
};

}  // namespace vorn::test
