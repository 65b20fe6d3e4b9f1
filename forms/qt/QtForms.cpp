// SPDX-License-Identifier: MIT
// The Qt 6 Widgets backend of the window layer.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QValidator>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "forms/Forms.h"
#include "forms/Peers.h"
#include "forms/qt/QtPeers.h"

namespace {

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

QColor ColorOf(TColor color) {
  const QPalette palette = QApplication::palette();
  switch (color) {
    case TColor::clBtnFace:
      return palette.color(QPalette::Button);
    case TColor::clWindowText:
      return palette.color(QPalette::WindowText);
  }
  return {};
}

// Tahoma where it is installed, else the platform's own UI font. Qt scales
// pixel sizes with the screen's DPI, so the description's sizes stay as they are.
QFont FontOf(const TFontDescription& description) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setFamilies({ToQString(description.Name), font.family()});
  font.setPixelSize(description.Height < 0 ? -description.Height : description.Height);
  return font;
}

// Of a text inserted with a line break (an answer copied with its line end),
// a single-line field keeps what comes before the first break, LF or CR LF,
// as the Windows edit control does with a paste; a lone CR stays, as there.
// The field never holds a break, so the first one in a new text lies in the
// part just inserted, which ends at the cursor.
class FirstLineOfInsertion final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& cursor) const override {
    auto at = static_cast<int>(input.indexOf(u'\n'));
    if (at >= 0) {
      if (at > 0 && input[at - 1] == u'\r') --at;
      input.remove(at, std::max(cursor, at + 1) - at);
      cursor = at;
    }
    return Acceptable;
  }
};

class QtEditPeer final : public EditPeer {
 public:
  QtEditPeer(QWidget& form, TEdit& owner, const TEditDescription& d) : edit_(new QLineEdit(&form)) {
    edit_->setObjectName(QString::fromStdString(d.Name));
    edit_->setAccessibleName(ToQString(d.AccessibleName));
    edit_->setGeometry(d.Left, d.Top, d.Width, d.Height);
    edit_->setMaxLength(INT_MAX);  // no limit of our own
    edit_->setValidator(new FirstLineOfInsertion(edit_));
    // Connected once the field exists: its creation raises no change event.
    QObject::connect(edit_, &QLineEdit::textChanged, [&owner] { owner.Change(); });
  }
  ~QtEditPeer() override { delete edit_; }
  QtEditPeer(const QtEditPeer&) = delete;
  QtEditPeer& operator=(const QtEditPeer&) = delete;

  std::u16string Text() const override { return FromQString(edit_->text()); }
  // text() shares the field's own string: nothing is copied.
  std::size_t Length() const override { return static_cast<std::size_t>(edit_->text().size()); }
  void SetText(std::u16string_view text) override { edit_->setText(ToQString(text)); }
  QLineEdit* Widget() const { return edit_; }

 private:
  QLineEdit* edit_;  // a child of the form's widget, deleted with the TEdit
};

class QtFormPeer final : public FormPeer {
 public:
  explicit QtFormPeer(const TFormDescription& d) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (d.BorderIcons.biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (d.BorderIcons.biMinimize) flags |= Qt::WindowMinimizeButtonHint;
    if (d.BorderIcons.biMaximize) flags |= Qt::WindowMaximizeButtonHint;
    widget_.setWindowFlags(flags);
    widget_.setWindowTitle(ToQString(d.Caption));
    if (d.BorderStyle == TBorderStyle::bsSingle) {
      widget_.setFixedSize(d.ClientWidth, d.ClientHeight);
    } else {
      widget_.resize(d.ClientWidth, d.ClientHeight);
    }
    QPalette palette = widget_.palette();
    palette.setColor(QPalette::Window, ColorOf(d.Color));
    palette.setColor(QPalette::WindowText, ColorOf(d.Font.Color));
    widget_.setPalette(palette);
    widget_.setAutoFillBackground(true);
    widget_.setFont(FontOf(d.Font));
    widget_.setAttribute(Qt::WA_QuitOnClose);
  }
  void Show() override {
    widget_.show();
    widget_.activateWindow();
  }
  std::unique_ptr<EditPeer> CreateEdit(TEdit& owner, const TEditDescription& d) override {
    return std::make_unique<QtEditPeer>(widget_, owner, d);
  }
  void SetInitialFocus(EditPeer& edit) override {
    static_cast<QtEditPeer&>(edit).Widget()->setFocus();
  }
  QWidget* Widget() { return &widget_; }

 private:
  QWidget widget_;
};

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

QWidget* WidgetOf(TForm& form) { return static_cast<QtFormPeer&>(form.Peer()).Widget(); }

QLineEdit* LineEditOf(TEdit& edit) { return static_cast<QtEditPeer&>(edit.Peer()).Widget(); }

namespace platform {

std::unique_ptr<FormPeer> CreateFormPeer(const TFormDescription& description) {
  return std::make_unique<QtFormPeer>(description);
}

void Initialize() {
  if (QApplication::instance()) return;
  // The program takes no command line: Qt sees only the program's path.
  static std::string path = ToQString(ModulePath()).toStdString();
  static char* argv[] = {path.data(), nullptr};
  static int argc = 1;
  new QApplication(argc, argv);  // deleted by Finalize
  const QIcon icon(QStringLiteral(":/MAINICON"));
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

void Finalize() { delete QApplication::instance(); }

bool Run(FormPeer& mainForm) {
  mainForm.Show();
  QApplication::exec();
  return true;
}

void ShowMessageBox(std::u16string_view text, std::u16string_view title, MessageIcon icon,
                    FormPeer* owner) {
  if (!QApplication::instance()) {  // the toolkit itself failed to start
    std::cerr << ToQString(title).toStdString() << ": " << ToQString(text).toStdString() << '\n';
    return;
  }
  CentredMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                        ToQString(title), ToQString(text), QMessageBox::Ok,
                        owner ? static_cast<QtFormPeer*>(owner)->Widget() : nullptr);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

std::u16string ModulePath() {
  std::error_code error;
  std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  // The kernel's mark on a file deleted or replaced since the program started.
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
  return FromQString(QString::fromStdString(path));
}

char16_t PathSeparator() { return u'/'; }

std::u16string LowerCase(std::u16string_view text) {
  return FromQString(ToQString(text).toLower());
}

std::u16string FromUtf8(std::string_view text) {
  return FromQString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace platform
