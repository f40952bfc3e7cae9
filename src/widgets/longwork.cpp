#include "widgets/longwork.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace vorn {
namespace {

constexpr int kPollInterval = 50;  // ms between updates of the bar
constexpr int kSteps = 1000;       // the bar's resolution

// The wait cursor while the window takes no input and shows no dialog yet.
struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A progress dialog that stays up until the work has stopped: Cancel, Escape and the close box
// only ask it to stop, so the window is not given back while the work still runs.
class JobDialog final : public QProgressDialog {
public:
    JobDialog(QWidget* parent, const QString& label, JobState& job) : QProgressDialog(parent), job_(job) {
        setObjectName(QStringLiteral("LongWorkProgress"));
        setAccessibleName(label);
        setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        setAutoReset(false);  // the bar may be full before the work has handed back its result
        setAutoClose(false);
        setLabelText(label);
        setCancelButtonText(QStringLiteral("Cancel"));
        setRange(0, 0);                                               // busy until the work tells its total
        disconnect(this, &QProgressDialog::canceled, this, nullptr);  // its own cancel() would hide it
        connect(this, &QProgressDialog::canceled, this, &JobDialog::stop);
        showProgress();
    }

    void reject() override { stop(); }

    void showProgress() {
        const std::int64_t total = job_.total();
        if (total <= 0) return;
        if (maximum() != kSteps) setRange(0, kSteps);
        const std::int64_t done = std::clamp<std::int64_t>(job_.done(), 0, total);
        setValue(int(double(done) / double(total) * kSteps));
    }

private:
    void stop() {
        if (job_.cancelled()) return;
        job_.cancel();
        setLabelText(QStringLiteral("Cancelling..."));
        if (auto* cancel = findChild<QPushButton*>()) cancel->setEnabled(false);
    }

    JobState& job_;
};

}  // namespace

LongWorkHooks& longWorkHooks() {
    static LongWorkHooks hooks;
    return hooks;
}

bool runJob(QWidget* parent, const QString& label, const std::function<void(const Progress&)>& work) {
    const LongWorkHooks hooks = longWorkHooks();
    JobState job;
    std::exception_ptr failure;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            if (hooks.beforeWork) hooks.beforeWork(job);
            work(job.progress());
        } catch (...) {
            failure = std::current_exception();
        }
    }));

    QEventLoop loop;
    bool finished = false;
    std::unique_ptr<JobDialog> dialog;
    QTimer show, poll;
    show.setSingleShot(true);
    QObject::connect(worker.get(), &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&show, &QTimer::timeout, &loop, [&] {
        dialog = std::make_unique<JobDialog>(parent, label, job);
        dialog->show();
        poll.start(kPollInterval);
        loop.quit();  // on with user input, which the modal dialog keeps from the window
    });
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] { dialog->showProgress(); });

    std::optional<BusyCursor> busy(std::in_place);
    worker->start();
    show.start(std::max(hooks.showAfterMs, 0));
    // Until the dialog shows, input is held back rather than handled: a click meanwhile would
    // start another command while this one runs.
    while (!finished) {
        loop.exec(dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        if (dialog) busy.reset();
    }
    worker->wait();
    if (failure) std::rethrow_exception(failure);
    return !job.cancelled();
}

}  // namespace vorn
