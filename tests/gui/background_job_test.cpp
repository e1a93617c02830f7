// Background jobs: the result and the progress reach the owner on its own thread; an owner
// that goes (a screen left) cancels the work and hears nothing more of it; a cancelled job
// still says how it ended; a restarted job forgets its previous run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/background_job.hpp"

namespace fondalia::gui::testing {
namespace {

// Runs the event loop until `done` holds (or a generous limit passes).
template <class Pred>
bool wait_for(Pred done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 20000)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Work that reports each step and then waits until it is released or cancelled.
struct Gate {
  std::atomic<bool> open{false};
  std::atomic<bool> saw_cancel{false};
  std::atomic<bool> finished{false};
};

std::function<int(const JobControl&)> gated_work(std::shared_ptr<Gate> gate, int steps,
                                                 std::vector<int>* reported) {
  return [gate, steps, reported](const JobControl& control) {
    int done = 0;
    for (; done < steps; ++done)
      control.post([reported, done] { reported->push_back(done); });
    while (!gate->open && !control.cancelled())
      QThread::msleep(1);
    gate->saw_cancel = control.cancelled();
    gate->finished = true;
    return done;
  };
}

TEST(BackgroundJob, ResultAndProgressReachTheOwnerOnItsThreadInOrder) {
  QObject owner;
  auto* job = new BackgroundJob<int>(&owner);
  auto gate = std::make_shared<Gate>();
  std::vector<int> reported;
  std::vector<QThread*> threads;
  int result = -1;
  job->start(gated_work(gate, 5, &reported), [&](int r) {
    threads.push_back(QThread::currentThread());
    result = r;
  });
  EXPECT_TRUE(job->running());
  ASSERT_TRUE(wait_for([&] { return reported.size() == 5; }));
  EXPECT_EQ(result, -1) << "the result came before the work ended";
  gate->open = true;
  ASSERT_TRUE(wait_for([&] { return result != -1; }));
  EXPECT_EQ(result, 5);
  EXPECT_EQ(reported, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(threads, std::vector<QThread*>{owner.thread()});
  EXPECT_FALSE(job->running());
  EXPECT_FALSE(gate->saw_cancel);
}

TEST(BackgroundJob, AnOwnerThatGoesCancelsTheWorkAndHearsNothingMore) {
  auto gate = std::make_shared<Gate>();
  auto reported = std::make_shared<std::vector<int>>();
  auto delivered = std::make_shared<bool>(false);
  {
    auto owner = std::make_unique<QObject>();
    auto* job = new BackgroundJob<int>(owner.get());
    job->start(gated_work(gate, 3, reported.get()), [delivered](int) { *delivered = true; });
    // The owner goes before the progress it was sent is handled.
  }
  ASSERT_TRUE(wait_for([&] { return gate->finished.load(); }));
  EXPECT_TRUE(gate->saw_cancel);
  // Anything still queued is handled now: none of it may arrive.
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(reported->empty());
  EXPECT_FALSE(*delivered);
}

TEST(BackgroundJob, ACancelledJobStillSaysHowItEnded) {
  QObject owner;
  auto* job = new BackgroundJob<int>(&owner);
  auto gate = std::make_shared<Gate>();
  std::vector<int> reported;
  int result = -1;
  job->start(gated_work(gate, 2, &reported), [&](int r) { result = r; });
  job->cancel();
  ASSERT_TRUE(wait_for([&] { return result != -1; }));
  EXPECT_TRUE(gate->saw_cancel);
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(job->running());
}

TEST(BackgroundJob, ARestartForgetsThePreviousRun) {
  QObject owner;
  auto* job = new BackgroundJob<std::string>(&owner);
  auto first_gate = std::make_shared<std::atomic<bool>>(false);
  std::vector<std::string> delivered;
  job->start(
      [first_gate](const JobControl& control) {
        while (!control.cancelled())
          QThread::msleep(1);
        *first_gate = true;
        return std::string("primera");
      },
      [&](std::string r) { delivered.push_back(r); });
  job->start([](const JobControl&) { return std::string("segunda"); },
             [&](std::string r) { delivered.push_back(r); });
  ASSERT_TRUE(wait_for([&] { return !delivered.empty() && first_gate->load(); }));
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(delivered, std::vector<std::string>{"segunda"});
}

}  // namespace
}  // namespace fondalia::gui::testing
