// SPDX-License-Identifier: MIT
// The Qt 6 Widgets backend's application half: the QApplication, its event
// loop, QMessageBox, and what the system knows of the program.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <filesystem>
#include <iostream>
#include <string>

#include "forms/Peers.h"
#include "forms/qt/QtPeers.h"

// ---- Start-up and shut-down -------------------------------------------------

void backend::Initialize() {
  if (QApplication::instance()) return;
  // The program takes no command line: Qt sees only the program's path.
  static std::string path = ToQString(ModulePath()).toStdString();
  static char* argv[] = {path.data(), nullptr};
  static int argc = 1;
  new QApplication(argc, argv);  // deleted by Finalize
  const QIcon icon(QStringLiteral(":/MAINICON"));
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

void backend::Finalize() {
  WaitForWorkAside();
  delete QApplication::instance();
}

// ---- The loop ---------------------------------------------------------------

RunEnd backend::Run(FormPeer& mainForm) {
  mainForm.Show();
  QApplication::exec();
  return RunEnd::MainFormClosed;
}

// ---- The message box --------------------------------------------------------

namespace {

// Shown centred on the screen, not on its owner.
class CentredMessageBox final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
};

}  // namespace

void backend::ShowMessageBox(TextView text, TextView title, MessageIcon icon, FormPeer* owner) {
  if (!QApplication::instance()) {  // the toolkit itself failed to start
    std::cerr << ToQString(title).toStdString() << ": " << ToQString(text).toStdString() << '\n';
    return;
  }
  CentredMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                        ToQString(title), ToQString(text), QMessageBox::Ok,
                        owner ? WidgetOf(*owner) : nullptr);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

// ---- System queries ---------------------------------------------------------

Text backend::ModulePath() {
  std::error_code error;
  std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  // The kernel's mark on a file deleted or replaced since the program started.
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
  return FromQString(QString::fromStdString(path));
}

char16_t backend::PathSeparator() { return u'/'; }

Text backend::LowerCase(TextView text) { return FromQString(ToQString(text).toLower()); }
