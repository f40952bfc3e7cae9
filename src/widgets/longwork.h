// Running long work off the window's thread. Every such work runs on a WorkThread: a thread of its
// own that reports through a JobState, stops when asked, and tells its end on the window's thread.
// A work that throws (no memory, say) ends as a failure in words; nothing is thrown on the window's
// thread.
//
// Two ways to wait for it:
//  - In the background (Job): the window goes on as usual and hears of the end when it comes.
//  - With progress (runJobOn, runLongWork): the window goes on painting and running its
//    timers; user input waits, and once the work has run for half a second a window-modal progress
//    dialog shows how far it has come and offers Cancel, so no second command can start meanwhile.
//    Cancel asks the work to stop and waits until it has; a Cancel pressed while the dialog shows
//    wins even when the work has ended before the click is handled, so the command changes nothing.
//
// What the work touches is its own while it runs: it is moved into the job with it (runJobOn, Job)
// and handed back, whatever the end, when the window's thread has heard of that end.
#pragma once

#include "image/progress.h"
#include "image/result.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

class QWidget;

namespace vorn {

constexpr int kLongWorkShowAfter = 500;  // ms before the progress dialog shows

// Knobs for tests: how long work runs before its dialog shows; a step every worker takes before
// its work (with its job's state), e.g. to hold it until the test has pressed Cancel; and a step
// on the window's thread when the end of a work has been heard, before anything is done about it.
struct LongWorkHooks {
    int showAfterMs = kLongWorkShowAfter;
    std::function<void(const JobState&)> beforeWork;
    std::function<void()> workEnded;
};
LongWorkHooks& longWorkHooks();

// How work off the window's thread ended: run to its end, cancelled (Cancel came first, whether
// or not the work noticed it), or failed (it threw).
enum class JobEnd { Done, Cancelled, Failed };

namespace detail {
// Tells the end of a work from its thread to the window's: a signal queued to the window.
class WorkEnd final : public QObject {
    Q_OBJECT
signals:
    void ended();
};
}  // namespace detail

class WorkThread {
public:
    // Starts `work` on a thread of its own; `ended` runs on `context`'s thread once it has ended,
    // unless this is gone by then.
    WorkThread(std::function<void(const Progress&)> work, QObject* context, std::function<void()> ended);
    // Asks the work to stop and waits for it.
    ~WorkThread();
    WorkThread(const WorkThread&) = delete;
    WorkThread& operator=(const WorkThread&) = delete;

    void cancel() { job_.cancel(); }
    JobState& state() { return job_; }
    // Waits for the work's end and tells how it ended; `failure` gets a failure's reason.
    JobEnd finish(QString* failure = nullptr);

private:
    JobState job_;
    std::shared_ptr<bool> alive_;  // read and written on the window's thread only
    QString failure_;              // written by the worker, read once it has ended
    detail::WorkEnd end_;
    std::thread thread_;  // last: starts once the rest is made
};

// A job's payload handed back with how the job ended.
template <class Payload>
struct Worked {
    Payload payload;
    JobEnd end = JobEnd::Done;
    QString failure;  // the reason of a failure
};

// Work on a payload of its own in the background: the payload moves into the job and comes back
// from finish() only, once the work has ended.
template <class Payload>
class Job {
public:
    using Work = std::function<void(Payload&, const Progress&)>;

    Job(Payload payload, Work work, QObject* context, std::function<void()> ended)
        : payload_(std::make_unique<Payload>(std::move(payload))),
          thread_([p = payload_.get(), w = std::move(work)](const Progress& progress) { w(*p, progress); }, context,
                  std::move(ended)) {}

    void cancel() { thread_.cancel(); }
    JobState& state() { return thread_.state(); }
    // Waits for the end; call once.
    Worked<Payload> finish() {
        Worked<Payload> out{Payload(), JobEnd::Done, {}};
        out.end = thread_.finish(&out.failure);
        out.payload = std::move(*payload_);
        return out;
    }

private:
    std::unique_ptr<Payload> payload_;
    WorkThread thread_;  // last: ends before the payload goes
};

// The wait with progress for a job made with its context and end.
class ProgressWait {
public:
    ProgressWait();
    ~ProgressWait();
    ProgressWait(const ProgressWait&) = delete;
    ProgressWait& operator=(const ProgressWait&) = delete;

    QObject* context();
    std::function<void()> ended();
    // Waits for the end as described at the top; the dialog is modal to `parent`'s window and
    // says `label`.
    void wait(QWidget* parent, const QString& label, JobState& job);

private:
    struct Loop;
    std::unique_ptr<Loop> loop_;
};

// Runs `work` on `payload` off the window's thread and waits with progress.
template <class Payload>
Worked<Payload> runJobOn(QWidget* parent, const QString& label, Payload payload, typename Job<Payload>::Work work) {
    ProgressWait wait;
    Job<Payload> job(std::move(payload), std::move(work), wait.context(), wait.ended());
    wait.wait(parent, label, job.state());
    return job.finish();
}

template <class T>
struct AsResult {
    using type = Result<T>;
};
template <class T>
struct AsResult<Result<T>> {
    using type = Result<T>;
};

// runJobOn for work that gives a value (or a Result of one): nothing when the user cancelled, else
// the value, or the failure (the work's own, or what it threw, in words).
template <class Work>
auto runLongWork(QWidget* parent, const QString& label, Work&& work)
    -> std::optional<typename AsResult<std::invoke_result_t<Work&, const Progress&>>::type> {
    using Out = typename AsResult<std::invoke_result_t<Work&, const Progress&>>::type;
    Worked<std::optional<Out>> worked = runJobOn<std::optional<Out>>(
        parent, label, std::nullopt, [&work](std::optional<Out>& out, const Progress& progress) {
            if constexpr (std::is_void_v<std::invoke_result_t<Work&, const Progress&>>) {
                work(progress);
                out.emplace();
            } else {
                out.emplace(work(progress));
            }
        });
    switch (worked.end) {
    case JobEnd::Cancelled: return std::nullopt;
    case JobEnd::Failed: return Out(fail(worked.failure));
    case JobEnd::Done: break;
    }
    return std::move(*worked.payload);
}

}  // namespace vorn
