// SPDX-License-Identifier: MIT
// The Qt widgets behind a form and its fields, for tests that drive them.
#pragma once

class QLineEdit;
class QWidget;
class TEdit;
class TForm;

QWidget* WidgetOf(TForm& form);
QLineEdit* LineEditOf(TEdit& edit);
