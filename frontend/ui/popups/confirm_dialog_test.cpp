#include "frontend/ui/popups/confirm_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::Canvas;
using platform::engine::CanvasFixture;
using platform::engine::EngineFixture;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;
using platform::engine::Resources;

class ConfirmDialogTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    CanvasFixture::MakeEventSystem();
    UseTestLanguage({{std::string(ConfirmDialog::kAffirmativeKey), "Yes"},
                     {std::string(ConfirmDialog::kNegativeKey), "No"}});
    Ref<Canvas> screen = CanvasFixture::MakeCanvas("Screen");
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
    return [this, name] { calls.push_back(name + (Shown() ? ":shown" : ":hidden")); };
  }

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
  EXPECT_EQ(dialog->confirmButton->onClick.listenerCount(), 2);
  Open();
  PressConfirm();
  EXPECT_EQ(calls, std::vector<std::string>{"new:shown"});
  EXPECT_FALSE(Shown());
}

TEST_F(ConfirmDialogTest, AddedListenersDoNotCloseAndRemoveTakesOnlyTheGivenAction) {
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
  dialog->RemoveConfirmListener(set);
  PressConfirm();
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(Shown());
}

TEST_F(ConfirmDialogTest, StartPutsTheCaptionsOverTextsSetBeforeTheFirstActivationOnly) {
  dialog->SetTitle("Sell the wagon?");
  dialog->SetMessage("before");
  dialog->SetConfirmText("before");
  Open();
  EXPECT_EQ(dialog->titleText->text(), "Sell the wagon?");
  EXPECT_EQ(dialog->messageText->text(), "Yes");
  EXPECT_EQ(dialog->confirmText->text(), "No");

  dialog->SetMessage("Sell");
  dialog->SetConfirmText("Keep");
  dialog->gameObject()->SetActive(false);
  Open();
  EXPECT_EQ(dialog->messageText->text(), "Sell");
  EXPECT_EQ(dialog->confirmText->text(), "Keep");
}

}  // namespace
}  // namespace frontend
