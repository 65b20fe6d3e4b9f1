// SPDX-License-Identifier: MIT
// Work aside on Qt: Qt's global thread pool runs it, and what it returns is
// posted to the application object, whose thread is the windows'. The busy
// sign is the application's override cursor; the timer, one QTimer of ours.
#include <QApplication>
#include <QCursor>
#include <QThreadPool>
#include <QTimer>

#include "forms/Peers.h"
#include "forms/qt/QtPeers.h"

void backend::RunAside(std::unique_ptr<TAsideWork> work, AsideBack back) {
  // The pool takes a task it can copy.
  QThreadPool::globalInstance()->start(
      [work = std::shared_ptr<TAsideWork>(std::move(work)), back = std::move(back)]() mutable {
        AsideOutcome outcome = layer::DoAsideWork(*work);
        work.reset();  // its memory back at once
        QMetaObject::invokeMethod(
            QApplication::instance(),
            [outcome = std::move(outcome), back = std::move(back)] { back(outcome); },
            Qt::QueuedConnection);
      });
}

namespace {

QTimer& Timer() {
  static QTimer* timer = [] {
    auto* made = new QTimer(QApplication::instance());
    made->setSingleShot(true);
    return made;
  }();
  return *timer;
}

std::function<void()> fire;
bool busy = false;

}  // namespace

void backend::StartTimer(unsigned ms, std::function<void()> then) {
  QTimer& timer = Timer();
  timer.disconnect();
  fire = std::move(then);
  QObject::connect(&timer, &QTimer::timeout, [] {
    if (fire) layer::Dispatch(std::exchange(fire, nullptr));
  });
  timer.start(static_cast<int>(ms));
}

void backend::StopTimer() {
  Timer().stop();
  fire = nullptr;
}

void backend::ShowBusy(bool on) {
  if (busy == on) return;
  busy = on;
  if (on) {
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void WaitForWorkAside() { QThreadPool::globalInstance()->waitForDone(); }
