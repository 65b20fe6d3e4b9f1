// SPDX-License-Identifier: MIT
// The main window on the Qt backend, offscreen: its settings, and the change
// path from keystrokes, pastes and deletions to the success box.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <climits>

#include "answer/CaseMapping.h"
#include "answer/OsError.h"
#include "answer/PuzzleWords.h"
#include "forms/qt/QtPeers.h"
#include "ui/Unit1.h"

namespace {

// The title this test program's own file name gives.
const QString kTitle = QStringLiteral("qt_window_tests");
// Fifteen characters long. The tests below cut it by position (the first 14, the selection from
// 15, the split after "Tolvane" at cursor 7) and repeat it as a literal in SetText, so a new
// answer means changing those places too.
const QString kAnswer = QStringLiteral("Tolvane-Demo-15");

// A copy of what a box showed, taken while it was open; the checks run after it has been closed.
struct SeenBox {
  QString title, text;
  QMessageBox::Icon icon;
  QStringList buttons;
  Qt::WindowModality modality;
  QPoint centre;
};

// Watches for modal boxes, writes down what they show and closes them with OK,
// as a person would; the timer keeps running, so a second box is seen too.
class BoxWatcher {
 public:
  // Has to exist before the change that may open a box: if the box runs its own event loop, the
  // key press returns only once the box is closed, and the timer is what still fires inside that
  // loop.
  BoxWatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  QList<SeenBox> boxes;

 private:
  void Poll() {
    // The cast gives null both when no modal widget is active and when it is something other than
    // a message box, so other dialogs are neither counted nor clicked.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    SeenBox seen{box->windowTitle(),      box->text(), box->icon(), {}, box->windowModality(),
                 box->geometry().center()};
    // The ampersand marks a keyboard shortcut; without it "&OK" and "OK" compare equal.
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text().remove('&');
    // Recorded before the click, which closes the box and may let the code that opened it run on.
    boxes << seen;
    box->button(QMessageBox::Ok)->click();
  }
  // Destroyed with the watcher, which ends the polling at the close of each test; being declared
  // after the list, it goes first.
  QTimer timer_;
};

enum class Act { Type, Paste, Backspace, CutAll };

// The count is a running total, not the boxes of this step alone: answer, extra character,
// backspace reads 1, 1, 2.
struct Step {
  Act act;
  QString text;    // what to type or paste
  int boxesAfter;  // total boxes seen once the step is done
};

}  // namespace

// Lets a QVariant hold the list, which addColumn and QFETCH need. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Step>)

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test function and each data row, so no text or focus carries
  // over from one row to the next.
  void init() {
    form_ = std::make_unique<TForm1>();
    WidgetOf(form_->Peer())->show();
    QVERIFY(QTest::qWaitForWindowExposed(WidgetOf(form_->Peer())));
  }
  void cleanup() { form_.reset(); }

  void formSettings() {
    QWidget* window = WidgetOf(form_->Peer());
    QCOMPARE(window->windowTitle(), QStringLiteral("Quendral"));
    QCOMPARE(window->size(), QSize(265, 39));
    // Equal limits mean the window cannot be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Compared with the application's own palette and not a fixed colour, so the check holds under
    // whatever style is active.
    QCOMPARE(window->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Button));
    QCOMPARE(window->font().pixelSize(), 11);
    // This is the family asked for, not the one the system found, so the check also passes where
    // the font is not installed. On an empty list value(0) gives an empty string.
    QCOMPARE(window->font().families().value(0), QStringLiteral("Tahoma"));
    // The search goes through all levels, so a widget inside the field would count too.
    QCOMPARE(window->findChildren<QWidget*>().size(), 1);  // the field and nothing else

    QLineEdit* edit = LineEditOf(form_->edtPwd.Peer());
    QCOMPARE(edit->geometry(), QRect(8, 8, 247, 21));
    QCOMPARE(edit->echoMode(), QLineEdit::Normal);
    // QLineEdit's default limit is 32767 characters; with it the pastes of a million below would
    // be cut.
    QCOMPARE(edit->maxLength(), INT_MAX);
    QVERIFY(edit->text().isEmpty());
    QCOMPARE(edit->font(), window->font());
  }

  // A screen reader names the field; nothing on screen shows the name.
  void fieldHasAnAccessibleName() {
    QAccessibleInterface* field =
        QAccessible::queryAccessibleInterface(LineEditOf(form_->edtPwd.Peer()));
    QVERIFY(field);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Answer"));
    QCOMPARE(field->role(), QAccessible::EditableText);
  }

  void fieldHasFocusWhenTheWindowOpens() {
    // The focus widget is null until one of the application's windows is active, so activation and
    // the wait come before the comparison.
    QApplication::setActiveWindow(WidgetOf(form_->Peer()));
    QVERIFY(QTest::qWaitForWindowActive(WidgetOf(form_->Peer())));
    QCOMPARE(QApplication::focusWidget(), LineEditOf(form_->edtPwd.Peer()));
  }

  void changePath_data() {
    QTest::addColumn<QList<Step>>("steps");
    // Same length as the answer and different only in its last character, so a check of length
    // alone would fail this row.
    const QString wrong = QStringLiteral("Tolvane-Demo-16");
    QTest::newRow("typing: the box comes at the fifteenth character")
        << QList<Step>{{Act::Type, kAnswer.left(14), 0}, {Act::Type, QStringLiteral("5"), 1}};
    QTest::newRow("pasting the whole answer shows one box")
        << QList<Step>{{Act::Paste, kAnswer, 1}};
    QTest::newRow("16 characters, then deleting one shows it")
        << QList<Step>{{Act::Paste, kAnswer + "x", 0}, {Act::Backspace, {}, 1}};
    QTest::newRow("one more character shows nothing; deleting it shows it again") << QList<Step>{
        {Act::Type, kAnswer, 1}, {Act::Type, QStringLiteral("x"), 1}, {Act::Backspace, {}, 2}};
    QTest::newRow("a wrong 15-character text shows nothing") << QList<Step>{{Act::Type, wrong, 0}};
    QTest::newRow("cutting and pasting back shows it again")
        << QList<Step>{{Act::Paste, kAnswer, 1}, {Act::CutAll, {}, 1}, {Act::Paste, kAnswer, 2}};
  }

  // Plays each row's steps through real key events and keeps expectedText as a model of the field.
  // Pastes are appended to the model and backspace chops its end, so rows must keep the cursor at
  // the end of the text.
  void changePath() {
    QFETCH(QList<Step>, steps);
    QLineEdit* edit = LineEditOf(form_->edtPwd.Peer());
    edit->setFocus();
    BoxWatcher watcher;
    QString expectedText;
    for (const Step& step : steps) {
      switch (step.act) {
        case Act::Type:
          for (QChar c : step.text) {
            const int before = watcher.boxes.size();
            // Sent singly so the count can be compared between strokes; a box at a wrong prefix is
            // then caught at the character that caused it.
            QTest::keyClicks(edit, QString(c));
            expectedText += c;
            // Only the keystroke that completes the answer may bring a box.
            if (expectedText != kAnswer) QCOMPARE(watcher.boxes.size(), before);
          }
          break;
        case Act::Paste:
          QApplication::clipboard()->setText(step.text);
          QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
          expectedText += step.text;
          break;
        case Act::Backspace:
          QTest::keyClick(edit, Qt::Key_Backspace);
          expectedText.chop(1);
          break;
        case Act::CutAll:
          QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
          expectedText.clear();
          break;
      }
      QTest::qWait(30);  // a box shown late would be seen by now
      QCOMPARE(watcher.boxes.size(), step.boxesAfter);
      QCOMPARE(edit->text(), expectedText);  // the box leaves the text alone
    }
    // With no boxes this loop checks nothing; the counts above have already settled how many there
    // are.
    for (const SeenBox& box : watcher.boxes) {
      QCOMPARE(box.text, QString::fromStdU16String(SuccessMessage()));
      // The box carries the program's name, not the window's caption "Quendral".
      QCOMPARE(box.title, kTitle);
      QCOMPARE(box.icon, QMessageBox::NoIcon);
      QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
      QCOMPARE(box.modality, Qt::ApplicationModal);
      const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
      // The distance is the horizontal plus the vertical offset: 2 and 2 passes, 3 and 2 fails.
      // That leaves room for rounding in the centres and small placement differences.
      QVERIFY2((box.centre - screenCentre).manhattanLength() <= 4,
               qPrintable(QString("box centre %1,%2 screen centre %3,%4")
                              .arg(box.centre.x())
                              .arg(box.centre.y())
                              .arg(screenCentre.x())
                              .arg(screenCentre.y())));
    }
  }

  // What the Windows edit control does with a pasted line break: it keeps
  // what comes before the first one (LF or CR LF).
  void pastedLineBreaks_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("boxes");
    QTest::newRow("the answer and LF") << QString() << 0 << kAnswer + "\n" << kAnswer << 1;
    QTest::newRow("the answer and CR LF") << QString() << 0 << kAnswer + "\r\n" << kAnswer << 1;
    QTest::newRow("the answer, CR LF and a next line")
        << QString() << 0 << kAnswer + "\r\nnext line" << kAnswer << 1;
    // With the CR kept the text has 16 characters, so it is not the answer and no box comes.
    QTest::newRow("a lone CR stays") << QString() << 0 << kAnswer + "\r" << kAnswer + "\r" << 0;
    QTest::newRow("a line before the answer")
        << QString() << 0 << "first line\n" + kAnswer << QStringLiteral("first line") << 0;
    // Pasted at cursor 7, "-Demo" lands between "Tolvane" and "-15" and completes the answer; the
    // "x" after the LF is dropped.
    QTest::newRow("into the middle of a text")
        << QStringLiteral("Tolvane-15") << 7 << QStringLiteral("-Demo\nx") << kAnswer << 1;
  }

  void pastedLineBreaks() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(int, boxes);
    QLineEdit* edit = LineEditOf(form_->edtPwd.Peer());
    // The text goes in before the cursor, because setText moves the cursor to the end. No watcher
    // runs yet, so a row's starting text must not be the answer itself.
    edit->setText(before);
    edit->setCursorPosition(cursor);
    edit->setFocus();
    BoxWatcher watcher;
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::qWait(30);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(watcher.boxes.size(), boxes);
  }

  // Sets the text through the form's field object instead of key events; the same check has to
  // run.
  void programmaticChangeRunsTheCheck() {
    BoxWatcher watcher;
    form_->edtPwd.SetText(u"Tolvane-Demo-15");
    QTest::qWait(30);
    QCOMPARE(watcher.boxes.size(), 1);
  }

  void hugeAndOddInput_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boxes");
    // One emoji takes two UTF-16 units, so seven of them and an "x" make 15 units, the answer's
    // length.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    QTest::newRow("a million characters") << QString(1000000, QLatin1Char('x')) << 0;
    QTest::newRow("the answer followed by a million") << kAnswer + QString(1000000, 'x') << 0;
    QTest::newRow("lone surrogates") << QString(15, QChar(0xD800)) << 0;
    QTest::newRow("control characters") << QString(15, QChar(0x01)) << 0;
    // One mark, 13 characters and one mark again make 15.
    QTest::newRow("right-to-left marks around the answer")
        << QChar(0x200F) + kAnswer.left(13) + QChar(0x200F) << 0;
    QTest::newRow("seven emoji and one more unit") << emoji.repeated(7) + "x" << 0;
    // The form is new for this row but the process is the same, so it shows that the earlier
    // inputs left nothing behind that stops the check.
    QTest::newRow("the answer after all that") << kAnswer << 1;
  }

  void hugeAndOddInput() {
    QFETCH(QString, text);
    QFETCH(int, boxes);
    BoxWatcher watcher;
    QLineEdit* edit = LineEditOf(form_->edtPwd.Peer());
    edit->setFocus();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::qWait(30);
    QCOMPARE(edit->text().size(), text.size());  // nothing cut off
    QCOMPARE(watcher.boxes.size(), boxes);
  }

  void cuttingAMillionBackToTheAnswer() {
    BoxWatcher watcher;
    QLineEdit* edit = LineEditOf(form_->edtPwd.Peer());
    edit->setText(kAnswer + QString(1000000, 'x'));
    // Selects everything after the answer, so one Delete changes the field from 1,000,015
    // characters straight to 15.
    edit->setSelection(15, 1000000);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::qWait(30);
    QCOMPARE(edit->text(), kAnswer);
    QCOMPARE(watcher.boxes.size(), 1);
  }

  // Makes the check throw from inside the change handler, then uses the same form again: the error
  // has to end in a box and not leave the handler.
  void errorInTheHandlerIsReportedAndTheProgramGoesOn() {
    struct Refusing final : CaseMapping {
      void Map(TextView, LetterCase, char16_t*) const override {
        throw OsError(5, u"Access is denied.");
      }
    } refusing;
    BoxWatcher watcher;
    {
      // The inner block ends the override before the second SetText, which needs the normal
      // mapping. The refusing object is declared outside it and so outlives it.
      CaseMappingOverride override(refusing);
      // Fifteen characters, so its length alone cannot turn it away before the mapping is called.
      form_->edtPwd.SetText(u"any fifteen chr");
      QTest::qWait(30);
    }
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("System Error.  Code: 5.\nAccess is denied."));
    QCOMPARE(watcher.boxes[0].title, kTitle);
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(watcher.boxes[0].buttons, QStringList{QStringLiteral("OK")});

    form_->edtPwd.SetText(u"Tolvane-Demo-15");
    QTest::qWait(30);
    QCOMPARE(watcher.boxes.size(), 2);
    // The icon tells the two boxes apart: Critical for the error, none for success.
    QCOMPARE(watcher.boxes[1].icon, QMessageBox::NoIcon);
  }

 private:
  std::unique_ptr<TForm1> form_;
};

// Initialize comes first because widgets need a QApplication. The test object sits in an inner
// block so that it is gone before the application is deleted. The exit code is the number of
// failed tests, 0 when all pass.
int main(int argc, char** argv) {
  Application->Initialize();
  int failed;
  {
    MainWindowTest test;
    failed = QTest::qExec(&test, argc, argv);
  }
  delete QApplication::instance();
  return failed;
}

#include "main_window_test.moc"
