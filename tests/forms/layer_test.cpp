// SPDX-License-Identifier: MIT
// The window layer's own rules, over a backend that records what it is asked:
// the error report, the first field's focus, fields by name, the message box,
// and how the program ends.
#include <gtest/gtest.h>

#include <stdexcept>

#include "basics/Exception.h"
#include "forms/Forms.h"
#include "tests/forms/FakeBackend.h"

namespace {

// Drives forms, fields, work aside and the application object through their public calls, then
// compares what the fake backend recorded with what the layer should have asked for. Fake() is
// shared by the layer and the tests, so settings such as holdAside or runEnd must be in place
// before the call they affect. The fake raises change events and, unless told to hold it, finishes
// work aside within the call, so results can be read on the next line. Tests that create a main
// form run in a child process and report their verdict through its exit code.
TFormDescription FormWith(std::vector<TEditDescription> edits) {
  TFormDescription d;
  d.Caption = u"Test";
  d.Edits = std::move(edits);
  return d;
}

// Fields made without a tab order all get 0 and so tie for the first focus.
TEditDescription Field(std::string name, int tabOrder = 0) {
  TEditDescription d;
  d.Name = std::move(name);
  d.TabOrder = tabOrder;
  return d;
}

class Layer : public testing::Test {
 protected:
  // The fake is a static that outlives each test, so boxes, held work and settings would otherwise
  // leak into the next one. The application object is not reset here.
  void SetUp() override { Fake() = FakeBackend{}; }
};

// ---- The error report -------------------------------------------------------

struct ErrorCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*raise)();
  std::u16string message;
};

const ErrorCase kErrorCases[] = {
    {"OwnException", [] { throw Exception("Access is denied."); }, u"Access is denied."},
    {"Utf8MessageIsDecoded",
     [] {
       // The literal is split after \x9F because a hex escape takes every hex digit that follows:
       // joined up, the e of the word would be read as part of the escape.
       throw Exception(
           "\xE7\xAD\x94\xE6\xA1\x88 Gr\xC3\xB6\xC3\x9F"
           "e \xF0\x9F\x94\x91");
     },
     u"\u7B54\u6848 Gr\u00F6\u00DFe \U0001F511"},
    {"BrokenUtf8IsShownNotDropped", [] { throw Exception("caf\xE9!"); }, u"caf\uFFFD!"},
    {"StandardException", [] { throw std::runtime_error("disk full"); }, u"disk full"},
    {"NotAnException", [] { throw 42; }, u"Unknown error"},
    {"CString", [] { throw "text"; }, u"Unknown error"},
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Layer is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class ErrorReport : public Layer, public testing::WithParamInterface<ErrorCase> {};

// Raised where the solver's typing raises it: in a field's change event.
TEST_P(ErrorReport, ShowsTheMessageInAnErrorBoxAndGoesOn) {
  TForm form(FormWith({Field("edtPwd")}));
  TEdit& edit = form.FindEdit("edtPwd");
  int calls = 0;
  // The fake field raises its event inside SetText, so an exception that got past the layer would
  // come out of the SetText calls below and end the test.
  edit.OnChange = [&](TObject&) {
    ++calls;
    GetParam().raise();
  };
  edit.SetText(u"x");
  edit.SetText(u"xy");  // the program goes on after a report

  EXPECT_EQ(calls, 2);
  // Stops the test here if the count is wrong, since the next line indexes the vector.
  ASSERT_EQ(Fake().boxes.size(), 2u);
  const RecordedBox& box = Fake().boxes[0];
  EXPECT_EQ(box.text, GetParam().message);
  EXPECT_EQ(box.title, u"Puzzle");  // from kFakeModulePath
  EXPECT_EQ(box.icon, MessageIcon::Error);
  EXPECT_EQ(box.owner, Application->OwnerPeer());
}

INSTANTIATE_TEST_SUITE_P(Layer, ErrorReport, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(Layer, HandlerThatReturnsBringsNoBox) {
  TForm form(FormWith({Field("edtPwd")}));
  TEdit& edit = form.FindEdit("edtPwd");
  std::u16string seen;
  // The fake stores the text before it raises the event, so the handler already reads the new
  // value from the sender.
  edit.OnChange = [&](TObject& sender) { seen = static_cast<TEdit&>(sender).Text(); };
  edit.SetText(u"Quendral");
  EXPECT_EQ(seen, u"Quendral");
  EXPECT_TRUE(Fake().boxes.empty());
}

// Work aside runs every step, then hands its result to `done`; an error a
// step throws is reported as an event handler's is, once `done` has heard
// that there is no result.
class Doubling : public TAsideWork {
 public:
  // The counter belongs to the test and is held by reference, so it can be read after the work is
  // destroyed but must outlive it.
  Doubling(Text input, int steps, int& stepped)
      : input_(std::move(input)), steps_(steps), stepped_(stepped) {}
  // True asks for another step. With 3 steps the count goes 1, 2, 3 and the answers are true,
  // true, false, so Step runs exactly three times.
  bool Step() override { return ++stepped_ < steps_; }
  Text Result() override { return input_ + input_; }

 private:
  Text input_;
  int steps_;
  int& stepped_;
};

class Failing : public TAsideWork {
 public:
  bool Step() override { throw Exception("Out of memory for the check."); }
  // Must not be reached, as Step throws first; if it were, this text would turn up in the results
  // in place of nullopt.
  Text Result() override { return u"never"; }
};

TEST_F(Layer, WorkAsideHandsOnItsResultOrReportsItsError) {
  std::vector<std::optional<Text>> results;
  int stepped = 0;
  RunAside(std::make_unique<Doubling>(u"ab", 3, stepped),
           [&](std::optional<Text> result) { results.push_back(result); });
  EXPECT_EQ(stepped, 3);
  RunAside(std::make_unique<Failing>(),
           [&](std::optional<Text> result) { results.push_back(result); });
  EXPECT_EQ(Fake().asideRuns, 2);
  // The failed work still calls done, with nullopt, so a caller waiting for an answer is not left
  // hanging.
  EXPECT_EQ(results, (std::vector<std::optional<Text>>{u"abab", std::nullopt}));
  ASSERT_EQ(Fake().boxes.size(), 1u);
  EXPECT_EQ(Fake().boxes[0].text, u"Out of memory for the check.");
  EXPECT_EQ(Fake().boxes[0].icon, MessageIcon::Error);
}

// The busy sign is the layer's rule, whatever the backend: work still
// running when the 100 ms timer fires shows it, and it goes once no work is
// left; work done before then shows nothing and stops the timer.
TEST_F(Layer, BusySignAfterAHundredMillisecondsUntilNoWorkIsLeft) {
  // From here the fake queues each piece of work, and it finishes only when the test calls its
  // entry in heldAside. Entries are not removed, so the three pieces keep the indexes 0, 1 and 2.
  Fake().holdAside = true;
  int stepped = 0;
  std::vector<std::optional<Text>> results;
  const auto keep = [&](std::optional<Text> result) { results.push_back(result); };
  // The counter is shared by all three pieces and keeps growing, but with one step asked for, 1 <
  // 1, 2 < 1 and 3 < 1 are all false, so each still ends after a single step.
  RunAside(std::make_unique<Doubling>(u"a", 1, stepped), keep);
  ASSERT_TRUE(Fake().timer);
  EXPECT_EQ(Fake().timerMs, 100u);
  Fake().heldAside.at(0)();  // done before the timer fires
  EXPECT_FALSE(Fake().timer) << "the timer stopped with the last work";
  // The layer sends false when the last work ends even though the sign was never shown, so a
  // backend must accept it without a true before it.
  EXPECT_EQ(Fake().busy, std::vector<bool>{false});

  Fake().busy.clear();
  RunAside(std::make_unique<Doubling>(u"b", 1, stepped), keep);
  RunAside(std::make_unique<Doubling>(u"c", 1, stepped), keep);
  // The timer is moved out before it is called, so it counts as fired, and a StopTimer during the
  // call would not destroy the function that is running.
  std::exchange(Fake().timer, nullptr)();
  EXPECT_EQ(Fake().busy, std::vector<bool>{true});
  Fake().heldAside.at(1)();
  EXPECT_EQ(Fake().busy, std::vector<bool>{true}) << "one piece of work is still running";
  Fake().heldAside.at(2)();
  EXPECT_EQ(Fake().busy, (std::vector<bool>{true, false}));
  EXPECT_EQ(results, (std::vector<std::optional<Text>>{u"aa", u"bb", u"cc"}));
}

// ---- Focus and fields -------------------------------------------------------

struct FocusCase {
  const char* name;
  std::vector<TEditDescription> edits;
  std::vector<std::string> focused;  // what the backend is told
};

// Listing order matters only in a tie: orders 2, 0, 1 pick b, while 1, 1, 3 pick a, the earlier of
// the two lowest.
const FocusCase kFocusCases[] = {
    {"OneField", {Field("edtPwd")}, {"edtPwd"}},
    {"LowestTabOrderNotFirstListed", {Field("a", 2), Field("b", 0), Field("c", 1)}, {"b"}},
    {"TieGoesToTheFirstListed", {Field("a", 1), Field("b", 1), Field("c", 3)}, {"a"}},
    {"NoFieldNoFocus", {}, {}},
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class InitialFocus : public Layer, public testing::WithParamInterface<FocusCase> {};

TEST_P(InitialFocus, GoesToTheLowestTabOrder) {
  TForm form(FormWith(GetParam().edits));
  // Building the form is enough to set the focus. Comparing the whole list also shows that the
  // backend is told once, or not at all for a form without fields.
  EXPECT_EQ(Fake().initialFocus, GetParam().focused);
}

INSTANTIATE_TEST_SUITE_P(Layer, InitialFocus, testing::ValuesIn(kFocusCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(Layer, FieldsAreFoundByNameAndAnUnknownNameIsAnError) {
  TForm form(FormWith({Field("edtUser"), Field("edtPwd", 1)}));
  EXPECT_EQ(form.FindEdit("edtPwd").Name(), "edtPwd");
  EXPECT_EQ(form.FindEdit("edtUser").Name(), "edtUser");
  // Caught by hand because the message is checked too, and it must contain the name that was asked
  // for.
  try {
    form.FindEdit("edtPass");
    FAIL() << "expected an Exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "the form has no field named edtPass");
  }
}

// ---- The message box and the program's end ----------------------------------

TEST_F(Layer, ShowMessageIsAPlainBoxTitledWithTheApplication) {
  ShowMessage(u"\u606D\u559C\uFF01");
  ASSERT_EQ(Fake().boxes.size(), 1u);
  EXPECT_EQ(Fake().boxes[0].text, u"\u606D\u559C\uFF01");
  EXPECT_EQ(Fake().boxes[0].title, u"Puzzle");
  // The missing icon is what sets this box apart from an error report, which has the same title.
  EXPECT_EQ(Fake().boxes[0].icon, MessageIcon::None);
}

// CreateForm is given only a pointer variable, so the form type supplies its own description
// through a default constructor.
struct OneFieldForm : TForm {
  OneFieldForm() : TForm(FormWith({Field("edtPwd")})) {}
};

// The TForm part is complete when this throws, so the error leaves the constructor of a half-built
// form and the caller's pointer never gets a usable one.
struct FailingForm : TForm {
  FailingForm() : TForm(FormWith({})) { throw Exception("no window for you"); }
};

// The cases below change the one application object: each runs in a child.
using LayerDeathTest = Layer;

// The boxes recorded in the child are lost with it, so the message is matched on standard error.
// CreateForm itself must end the process: if it returned, the block would finish without an exit
// and the test would fail.
TEST_F(LayerDeathTest, AnErrorBeforeTheLoopIsReportedThenTheProgramExitsWithOne) {
  EXPECT_EXIT(
      {
        Fake().boxesToStderr = true;
        FailingForm* form = nullptr;
        Application->CreateForm(form);
      },
      testing::ExitedWithCode(1), "box: no window for you");
}

// One box comes from the error report and one from ShowMessage, and both must name the main form's
// peer as owner. The child exits with 2 if either does not.
TEST_F(LayerDeathTest, BoxesBelongToTheMainForm) {
  EXPECT_EXIT(
      {
        OneFieldForm* form = nullptr;
        Application->CreateForm(form);
        form->FindEdit("edtPwd").OnChange = [](TObject&) { throw 1; };
        form->FindEdit("edtPwd").SetText(u"x");
        ShowMessage(u"done");
        const bool owned = Fake().boxes.size() == 2 && Fake().boxes[0].owner == &form->Peer() &&
                           Fake().boxes[1].owner == &form->Peer();
        std::exit(owned ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

// The fake's Run returns at once with MainFormClosed. The form pointer dangles after that, so the
// check asks the application and not the form.
TEST_F(LayerDeathTest, ClosingTheMainFormDestroysTheFormsAndFinalizes) {
  EXPECT_EXIT(
      {
        OneFieldForm* form = nullptr;
        Application->CreateForm(form);
        Application->Run();
        std::exit(!Application->MainForm() && Fake().finalized == 1 ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

// The same calls with the other answer from Run: the form must still be alive and Finalize not
// called, because events may go on arriving after Run returns.
TEST_F(LayerDeathTest, WhereTheHostLoopGoesOnTheFormsStay) {
  EXPECT_EXIT(
      {
        Fake().runEnd = RunEnd::HostLoopGoesOn;
        OneFieldForm* form = nullptr;
        Application->CreateForm(form);
        Application->Run();
        std::exit(Application->MainForm() == form && Fake().finalized == 0 ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
