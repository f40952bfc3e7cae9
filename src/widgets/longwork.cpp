#include "widgets/longwork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <system_error>

namespace vorn {
namespace {

constexpr int kPollInterval = 50;  // ms between updates of the bar
constexpr int kSteps = 1000;       // the bar's resolution

// What a work threw, in words that follow a lead text.
QString failureText(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("there is not enough memory");
    } catch (const std::exception& e) {
        return QStringLiteral("the work failed (%1)").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {}
    return QStringLiteral("the work failed");
}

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

    // Cancel is held down and not yet let go: the click may still come.
    bool cancelHeld() const {
        const auto* cancel = findChild<QPushButton*>();
        return cancel && cancel->isDown() && !job_.cancelled();
    }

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

// ---- WorkThread ----

WorkThread::WorkThread(std::function<void(const Progress&)> work, QObject* context, std::function<void()> ended)
    : alive_(std::make_shared<bool>(true)) {
    // Heard through the context's event queue: the window hears of the end in its own turn.
    QObject::connect(
        &end_, &detail::WorkEnd::ended, context,
        [alive = alive_, ended = std::move(ended)] {
            if (!*alive) return;
            if (const auto& told = longWorkHooks().workEnded) told();
            if (*alive && ended) ended();
        },
        Qt::QueuedConnection);
    try {
        thread_ = std::thread([this, work = std::move(work), before = longWorkHooks().beforeWork] {
            try {
                if (before) before(job_);
                work(job_.progress());
            } catch (...) {
                failure_ = failureText(std::current_exception());
            }
            emit end_.ended();
        });
    } catch (const std::system_error&) {
        // No thread for it: the work fails without having run, and its end is told all the same.
        failure_ = QStringLiteral("no thread could be started for the work");
        emit end_.ended();
    }
}

WorkThread::~WorkThread() {
    *alive_ = false;
    job_.cancel();
    if (thread_.joinable()) thread_.join();
}

JobEnd WorkThread::finish(QString* failure) {
    if (thread_.joinable()) thread_.join();
    if (failure) *failure = failure_;
    if (job_.cancelled()) return JobEnd::Cancelled;
    return failure_.isEmpty() ? JobEnd::Done : JobEnd::Failed;
}

// ---- ProgressWait ----

struct ProgressWait::Loop {
    QEventLoop loop;
    bool ended = false;
};

ProgressWait::ProgressWait() : loop_(std::make_unique<Loop>()) {}
ProgressWait::~ProgressWait() = default;

QObject* ProgressWait::context() { return &loop_->loop; }

std::function<void()> ProgressWait::ended() {
    return [l = loop_.get()] {
        l->ended = true;
        l->loop.quit();
    };
}

void ProgressWait::wait(QWidget* parent, const QString& label, JobState& job) {
    Loop& l = *loop_;
    std::unique_ptr<JobDialog> dialog;
    QTimer show, poll;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &l.loop, [&] {
        dialog = std::make_unique<JobDialog>(parent, label, job);
        dialog->show();
        poll.start(kPollInterval);
        l.loop.quit();  // on with user input, which the modal dialog keeps from the window
    });
    QObject::connect(&poll, &QTimer::timeout, &l.loop, [&] { dialog->showProgress(); });

    std::optional<BusyCursor> busy(std::in_place);
    show.start(std::max(longWorkHooks().showAfterMs, 0));
    // Until the dialog shows, input is held back rather than handled: a click meanwhile would
    // start another command while this one runs.
    while (!l.ended) {
        l.loop.exec(dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        if (dialog) busy.reset();
    }
    // A Cancel pressed while the dialog showed may wait behind the end in the queue, or still be
    // held down: it is handled before the end counts, and then it wins.
    if (!dialog) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (dialog->cancelHeld()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace vorn
