// SPDX-License-Identifier: MIT
// The yardstick for Tolvane's start-up on Linux: the least Qt 6 Widgets
// program with one line edit in a small fixed window.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal"));
  window.setFixedSize(265, 39);
  QLineEdit edit(&window);
  edit.setGeometry(8, 8, 247, 21);
  window.show();
  return app.exec();
}
