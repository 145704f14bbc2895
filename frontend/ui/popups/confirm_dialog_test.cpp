/*
 * Drives the confirm dialog as a player would, by tapping its buttons, and checks which actions
 * run, whether the dialog closes and which texts the screen shows. Actions made by Noting write to
 * a shared list, so one comparison covers both their order and whether the dialog was still
 * visible. The texts are read from a recorded frame and not from the dialog's fields.
 */
#include "frontend/ui/popups/confirm_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/screen_probe.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/screen_check/confirm_reading.h"

namespace frontend {
namespace {

using platform::engine::Canvas;
using platform::engine::CanvasFixture;
using platform::engine::EngineFixture;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;
using platform::engine::Resources;
using ::testing_support::ConfirmReading;
using ::testing_support::ReadConfirmDialog;

// Keeps one dialog under a test canvas. The prefab is inactive, so a new dialog stays hidden, and
// its Start does not run, until a test activates it.
class ConfirmDialogTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    CanvasFixture::MakeEventSystem();
    // The default captions are looked up in Start, so the language has to be in place before a
    // dialog is first shown.
    UseTestLanguage({{std::string(ConfirmDialog::kAffirmativeKey), "Yes"},
                     {std::string(ConfirmDialog::kNegativeKey), "No"}});
    // The canvas comes before the dialog, which is instantiated under its transform.
    screen = CanvasFixture::MakeCanvas("Screen");
    NewDialog();
  }

  // A dialog of its own in place of the last one.
  void NewDialog() {
    // The reference is empty on the first call, from SetUp, when there is nothing to destroy.
    if (dialog) Object::Destroy(dialog->gameObject());
    dialog = Object::Instantiate(
        Resources::Load<Prefab>(popup_prefabs::kConfirmDialog)->As<ConfirmDialog>(),
        screen->transform());
    ASSERT_TRUE(dialog);
  }

  void Open() {
    dialog->gameObject()->SetActive(true);
    StepFrames(1);  // Start
  }
  bool Shown() const { return dialog->gameObject()->activeSelf(); }
  void PressConfirm() { Tap(CanvasFixture::ScreenCenter(dialog->confirmButton)); }
  void PressCancel() { Tap(CanvasFixture::ScreenCenter(dialog->cancelButton)); }
  // An action that notes its name and whether the dialog was still shown when it ran.
  ConfirmDialog::Action Noting(std::string name) {
    // Shown is evaluated when the button is pressed, not when the action is made. If Hide ran
    // ahead of the owner's action, the entry would read "sell:hidden".
    return [this, name] { calls.push_back(name + (Shown() ? ":shown" : ":hidden")); };
  }

  Ref<Canvas> screen;
  Ref<ConfirmDialog> dialog;
  std::vector<std::string> calls;
};

TEST_F(ConfirmDialogTest, ConfirmAndCancelRunTheOwnersActionWhileShownThenHide) {
  dialog->SetConfirmAction(Noting("sell"));
  dialog->SetCancelAction(Noting("keep"));
  Open();
  PressConfirm();
  EXPECT_EQ(calls, std::vector<std::string>{"sell:shown"});
  EXPECT_FALSE(Shown());

  Open();
  PressCancel();
  EXPECT_EQ(calls, (std::vector<std::string>{"sell:shown", "keep:shown"}));
  EXPECT_FALSE(Shown());
}

TEST_F(ConfirmDialogTest, ASecondSetReplacesTheFirstActionAndKeepsOneClosing) {
  dialog->SetConfirmAction(Noting("old"));
  dialog->SetConfirmAction(Noting("new"));
  // Two listeners are the new action and the Hide behind it; without the clearing in SetAction
  // there would be four.
  EXPECT_EQ(dialog->confirmButton->onClick.listenerCount(), 2);
  Open();
  PressConfirm();
  EXPECT_EQ(calls, std::vector<std::string>{"new:shown"});
  EXPECT_FALSE(Shown());
}

TEST_F(ConfirmDialogTest, AddedListenersDoNotCloseAndRemoveTakesOnlyTheGivenAction) {
  // With no Set call on the cancel button, nothing attaches Hide to it, so the press leaves the
  // dialog open.
  const auto added = dialog->AddCancelListener(Noting("added"));
  Open();
  PressCancel();
  EXPECT_EQ(calls, std::vector<std::string>{"added:shown"});
  EXPECT_TRUE(Shown()) << "the owner closes a dialog wired only by Add";
  dialog->RemoveCancelListener(added);
  PressCancel();
  EXPECT_EQ(calls.size(), 1u);

  // An action attached by Set can be removed; its closing stays.
  const auto set = dialog->SetConfirmAction(Noting("set"));
  // The id returned by Set names only the owner's action. Hide is registered as a separate
  // listener, so the press still closes the dialog.
  dialog->RemoveConfirmListener(set);
  PressConfirm();
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(Shown());
}

// The owner's texts stand from the first show on, whether it fills the dialog before or after
// activating it; a caption it leaves out is the default one.
TEST_F(ConfirmDialogTest, EachShowReadsTheOwnersTextsAndTheDefaultCaptionsOnlyWhereItSetNone) {
  // Leaves the cancel caption alone, as the dialog has no setter for it; that is why each expected
  // reading ends in "No".
  const auto fill = [](ConfirmDialog& d) {
    d.SetTitle("Sell the wagon?");
    d.SetMessage("It goes for half its price.");
    d.SetConfirmText("Sell");
  };
  struct Case {
    const char* what;
    std::function<void(ConfirmDialog&)> before;  // ahead of the activation
    std::function<void(ConfirmDialog&)> after;   // once active, in the same frame
    ConfirmReading expected;
  };
  // Each expected reading lists title, message, confirm caption and cancel caption. An empty
  // function means that the step is skipped.
  const Case cases[] = {
      {"filled, then shown",
       fill,
       nullptr,
       {"Sell the wagon?", "It goes for half its price.", "Sell", "No"}},
      {"shown, then filled",
       nullptr,
       fill,
       {"Sell the wagon?", "It goes for half its price.", "Sell", "No"}},
      {"only a title and a confirm text",
       [](ConfirmDialog& d) {
         d.SetTitle("Claim the site?");
         d.SetConfirmText("Claim");
       },
       nullptr,
       {"Claim the site?", "", "Claim", "No"}},
      {"only a title",
       [](ConfirmDialog& d) { d.SetTitle("Quit?"); },
       nullptr,
       {"Quit?", "", "Yes", "No"}},
  };
  platform::engine::ScreenProbe& probe = platform::engine::ScreenProbe::Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Start fills empty captions only once in a dialog's life, and texts stay from show to show,
    // so a reused dialog would carry one case's texts into the next.
    NewDialog();
    // Even an empty action brings Hide with it, which the cancel press below relies on to close
    // the dialog.
    dialog->SetCancelAction([] {});
    // The second show runs without another Start, so it proves that the default captions stay in
    // place.
    for (const char* show : {"first", "second"}) {
      SCOPED_TRACE(show);
      if (c.before) c.before(*dialog);
      dialog->gameObject()->SetActive(true);
      // Still ahead of the frame in which Start runs, so the owner's caption is already there when
      // Start looks for empty ones.
      if (c.after) c.after(*dialog);
      probe.StartRecording();
      StepFrames(1);
      const base::ScreenRecord record = probe.last();
      probe.StopRecording();
      EXPECT_EQ(ReadConfirmDialog(record), c.expected);
      PressCancel();
      ASSERT_FALSE(Shown());
    }
  }
}

}  // namespace
}  // namespace frontend
