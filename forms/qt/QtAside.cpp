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

void backend::RunAside(std::function<std::function<void()>()> work) {
  if (running++ == 0) {
    QTimer::singleShot(100, QApplication::instance(), [] { SetBusy(running > 0); });
  }
  QThreadPool::globalInstance()->start([work = std::move(work)] {
    std::function<void()> then = work();
    QMetaObject::invokeMethod(QApplication::instance(), [then = std::move(then)] {
      if (--running == 0) SetBusy(false);
      layer::Dispatch(then);
    }, Qt::QueuedConnection);
  });
}

void WaitForWorkAside() { QThreadPool::globalInstance()->waitForDone(); }
