// Waiting for what worker threads hand back to the interface thread.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <chrono>
#include <thread>

namespace fondalia::test {

// Runs the event loop until `done` or until a generous bound passes.
template <class Pred>
bool spin_until(Pred done, int bound_ms = 20'000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < bound_ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

}  // namespace fondalia::test
