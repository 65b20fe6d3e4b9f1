// SPDX-License-Identifier: MIT
// Inside the Qt backend: what its two halves share, and the widgets behind a
// form and its fields, for tests that drive them.
#pragma once

#include <QString>
#include <string>
#include <string_view>

class EditPeer;
class FormPeer;
class QLineEdit;
class QWidget;

inline QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string FromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

// The form's widget, for the boxes it owns.
QWidget* WidgetOf(FormPeer& form);

QLineEdit* LineEditOf(EditPeer& edit);

// Waits for work aside to end, before the application object goes: nothing
// may post to it after.
void WaitForWorkAside();
