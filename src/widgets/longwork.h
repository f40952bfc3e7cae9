// Running long work off the window's thread. The window goes on painting and running its timers;
// user input waits, and once the work has run for half a second a window-modal progress dialog
// shows how far it has come and offers Cancel, so no second command can start meanwhile.
// Cancel asks the work to stop and waits until it has; its result, if any, is dropped, so the
// command changes nothing.
#pragma once

#include "image/progress.h"

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

namespace vorn {

constexpr int kLongWorkShowAfter = 500;  // ms before the progress dialog shows

// Knobs for tests: how long work runs before its dialog shows, and a step every worker takes
// before its work (with its job's state), e.g. to hold it until the test has pressed Cancel.
struct LongWorkHooks {
    int showAfterMs = kLongWorkShowAfter;
    std::function<void(const JobState&)> beforeWork;
};
LongWorkHooks& longWorkHooks();

// Runs `work` on a worker thread and waits for it as described above; the progress dialog is
// modal to `parent`'s window and says `label`. False when the user cancelled. An exception
// thrown by the work is thrown again here.
bool runJob(QWidget* parent, const QString& label, const std::function<void(const Progress&)>& work);

// runJob for work that gives a result: the result, or nothing when the user cancelled.
template <class Work>
auto runLongWork(QWidget* parent, const QString& label, Work&& work)
    -> std::optional<std::invoke_result_t<Work&, const Progress&>> {
    std::optional<std::invoke_result_t<Work&, const Progress&>> result;
    if (!runJob(parent, label, [&](const Progress& progress) { result.emplace(work(progress)); })) return std::nullopt;
    return result;
}

}  // namespace vorn
