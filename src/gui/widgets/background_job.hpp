// BackgroundJob: one piece of slow work (reading documents, writing a report, asking the
// update service) run off the window's thread, owned by the widget that shows its outcome.
//
//   auto* job = new BackgroundJob<Result>(this);          // a child of the screen
//   job->start([files](const JobControl& control) {       // on a worker thread
//                Result r;
//                for (...) {
//                  if (control.cancelled()) break;
//                  control.post([=] { /* progress, on the window's thread */ });
//                  ...
//                }
//                return r;
//              },
//              [this](Result r) { /* on the window's thread */ });
//
// The rules it keeps, so that no screen has to:
//   * `done` and every `post` run on the owner's thread, and only while the job exists.
//   * The job dies with its owner: leaving a screen deletes the screen, its job with it, and
//     that cancels the work (JobControl::cancelled() turns true); nothing it finishes or
//     reports afterwards reaches anything.
//   * cancel() asks the work to stop but still delivers what it returns to `done`, so the
//     screen can say the work was cancelled.
// The work must not touch widgets or the owner's objects: it gets copies of what it needs
// and hands back a value.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace fondalia::gui {

namespace job_detail {

// What a running job's worker shares with the job on the window's thread.
struct Shared {
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  QObject* receiver = nullptr;  // the job while it exists and still wants this run's news
};

}  // namespace job_detail

// The worker's side of a job: whether it should stop, and a way to tell the window.
class JobControl {
 public:
  explicit JobControl(std::shared_ptr<job_detail::Shared> shared) : shared_(std::move(shared)) {}

  bool cancelled() const { return shared_->cancel.load(); }
  // For code that polls a flag itself (the document reader does).
  const std::atomic<bool>* cancel_flag() const { return &shared_->cancel; }
  // Runs `f` on the owner's thread, unless the job is gone by then.
  void post(std::function<void()> f) const {
    std::lock_guard lock(shared_->mutex);
    QObject* receiver = shared_->receiver;
    if (receiver == nullptr) return;
    const std::shared_ptr<job_detail::Shared> shared = shared_;
    QMetaObject::invokeMethod(
        receiver,
        [shared, f = std::move(f)] {
          // Still the same run: a job restarted meanwhile drops the old run's news.
          if (shared->receiver != nullptr) f();
        },
        Qt::QueuedConnection);
  }

 private:
  std::shared_ptr<job_detail::Shared> shared_;
};

// The pool for work whose end nobody should wait for when the program closes (a request to
// a server that may take its time to answer): its threads are left to the end of the process.
inline QThreadPool* detached_pool() {
  static QThreadPool* const pool = new QThreadPool;  // never destroyed, on purpose
  return pool;
}

template <class T>
class BackgroundJob : public QObject {
 public:
  // `pool`: where the work runs; the application's shared pool by default (the program
  // then waits for the work when it closes), detached_pool() for network waits.
  explicit BackgroundJob(QObject* owner, QThreadPool* pool = QThreadPool::globalInstance())
      : QObject(owner), pool_(pool) {}
  ~BackgroundJob() override { forget_run(); }
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Starts the work; a run still under way is cancelled and forgotten first.
  void start(std::function<T(const JobControl&)> work, std::function<void(T)> done) {
    forget_run();
    auto shared = std::make_shared<job_detail::Shared>();
    shared->receiver = this;
    shared_ = shared;
    auto* watcher = new QFutureWatcher<T>(this);
    watcher_ = watcher;
    QObject::connect(watcher, &QFutureWatcherBase::finished, this,
                     [this, watcher, shared, done = std::move(done)] {
                       watcher->deleteLater();
                       if (watcher_ != watcher) return;  // a forgotten run
                       watcher_ = nullptr;
                       shared_.reset();
                       {
                         std::lock_guard lock(shared->mutex);
                         shared->receiver = nullptr;
                       }
                       done(watcher->result());
                     });
    watcher->setFuture(QtConcurrent::run(
        pool_, [work = std::move(work), control = JobControl(shared)] { return work(control); }));
  }

  // Asks the work under way to stop; its result still reaches `done`.
  void cancel() {
    if (shared_) shared_->cancel = true;
  }
  bool running() const { return watcher_ != nullptr; }

 private:
  // The run under way (if any) stops and nothing of it reaches the owner any more.
  void forget_run() {
    if (!shared_) return;
    shared_->cancel = true;
    {
      std::lock_guard lock(shared_->mutex);
      shared_->receiver = nullptr;
    }
    shared_.reset();
    watcher_ = nullptr;
  }

  QThreadPool* pool_;
  std::shared_ptr<job_detail::Shared> shared_;
  QFutureWatcher<T>* watcher_ = nullptr;
};

}  // namespace fondalia::gui
