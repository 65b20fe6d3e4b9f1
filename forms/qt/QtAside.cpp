// SPDX-License-Identifier: MIT
// Work aside on Qt: Qt's global thread pool runs it, and what it returns is
// posted to the application object, whose thread is the windows'. The busy
// pointer is the application's override cursor, set once work has run for
// 100 ms.
#include <QApplication>
#include <QCursor>
#include <QThreadPool>
#include <QTimer>

#include "forms/Peers.h"
#include "forms/qt/QtPeers.h"

namespace {

int running = 0;
bool busy = false;

void SetBusy(bool on) {
  if (busy == on) return;
  busy = on;
  if (on) {
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace

void backend::RunAside(std::unique_ptr<TAsideWork> work, AsideBack back) {
  if (running++ == 0) {
    QTimer::singleShot(100, QApplication::instance(), [] { SetBusy(running > 0); });
  }
  // The pool takes a task it can copy.
  QThreadPool::globalInstance()->start([work = std::shared_ptr<TAsideWork>(std::move(work)),
                                        back = std::move(back)]() mutable {
    AsideOutcome outcome = layer::DoAsideWork(*work);
    work.reset();  // its memory back at once
    QMetaObject::invokeMethod(QApplication::instance(), [outcome = std::move(outcome), back = std::move(back)] {
      if (--running == 0) SetBusy(false);
      back(outcome);
    }, Qt::QueuedConnection);
  });
}

void WaitForWorkAside() { QThreadPool::globalInstance()->waitForDone(); }
