// SPDX-License-Identifier: MIT
// The Qt 6 Widgets backend's peers: a top-level QWidget per form, a
// QLineEdit per field.
//
// The form description, field by field ([x] honoured, [ ] ignored, and why):
//  [x] Caption: the window's title
//  [x] ClientWidth: the widget's fixed or initial width
//  [x] ClientHeight: the widget's fixed or initial height
//  [x] BorderStyle: bsSingle fixes the size
//  [x] BorderIcons.biSystemMenu: the system menu and close button hints
//  [x] BorderIcons.biMinimize: the minimise button hint, which the window manager may follow
//  [x] BorderIcons.biMaximize: the maximise button hint, which the window manager may follow
//  [ ] Position: the window manager places a new window, as poDefaultPosOnly asks
//  [x] Color: the palette's window colour
//  [x] Font.Name: the font's family, the system's UI font behind it
//  [x] Font.Height: the font's pixel size
//  [x] Font.Color: the palette's text colour
//  [ ] PixelsPerInch: Qt scales device-independent pixels to the screen itself
//  [ ] TextHeight: the font is sized from Height
//  [ ] Scaled: Qt scales every size itself
//  [x] Edits.Name: the QLineEdit's object name
//  [x] Edits.Left: the QLineEdit's place
//  [x] Edits.Top: the QLineEdit's place
//  [x] Edits.Width: the QLineEdit's size
//  [x] Edits.Height: the QLineEdit's size
//  [ ] Edits.TabOrder: the layer focuses the first field; Tab follows creation order
//  [x] Edits.AccessibleName: the QLineEdit's accessible name
#include "forms/qt/QtPeers.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QValidator>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <memory>

#include "forms/Peers.h"

namespace {

// ---- The field --------------------------------------------------------------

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
    QObject::connect(edit_, &QLineEdit::textChanged, [&owner] { layer::TextChanged(owner); });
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

// ---- The form ---------------------------------------------------------------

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
  font.setPixelSize(description.PixelSize());
  return font;
}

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

}  // namespace

// ---- What the application half uses -----------------------------------------

std::unique_ptr<FormPeer> backend::CreateFormPeer(const TFormDescription& description) {
  return std::make_unique<QtFormPeer>(description);
}

QWidget* WidgetOf(FormPeer& form) { return static_cast<QtFormPeer&>(form).Widget(); }

QLineEdit* LineEditOf(EditPeer& edit) { return static_cast<QtEditPeer&>(edit).Widget(); }
