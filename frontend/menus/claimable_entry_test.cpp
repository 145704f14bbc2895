// The shared-task rows: what a row shows for each state of its task, the claim that keeps a task
// away for good, the confirm dialog and the tooltips; and the scene message relay.
#include "frontend/menus/claimable_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "frontend/app/online_service.h"
#include "frontend/app/save_manager.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/core/save_profile.h"
#include "frontend/menus/scene_message_handler.h"
#include "frontend/menus/scene_message_relay.h"
#include "frontend/menus/task_list_panel.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/log_capture/log_capture.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing::ElementsAre;
using E = ClaimableEntry;

// The starter is Bea in every task built here, which is why the waiting line in the list's mode
// reads "Bea waits for you".
SharedTaskRecord SharedTask(int32_t id, std::vector<SharedTaskParticipant> participants) {
  SharedTaskRecord task;
  task.Id = id;
  task.StarterName = "Bea";
  task.Participants = std::move(participants);
  return task;
}

// Gives each call its own sprite object, so a test can tell by comparing references which of the
// panel's sprites a row shows.
Ref<Sprite> TaskSprite(const char* name) {
  const Ref<Texture2D> texture = Texture2D::Create(2, 2);
  const Ref<Sprite> sprite = Sprite::Create(texture, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 100.0f);
  sprite->SetName(name);
  return sprite;
}

// Sets up a real TaskListPanel under the test canvas, so the rows are built and wired by the panel
// itself and not by hand. The accept and decline callbacks write into `actions`, with the task id
// and A for the first kind or B for the second, such as "accept 6 A".
class ClaimableEntryTest : public CanvasTest {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    // Each status and dialog text is different, so a wrong key shows up as a wrong text. The
    // finished lines are registered under the joined key, for example
    // "tasks.status.finished.shared".
    UseTestLanguage({
        {std::string(E::kFinishedPrefix) + std::string(E::kFinishedModeKey), "Shared: finished"},
        {std::string(E::kFinishedPrefix) + std::string(E::kFinishedPlainKey), "Finished"},
        {std::string(E::kWaitingFromKey), "{name} waits for you"},
        {std::string(E::kWaitingKey), "Your turn"},
        {std::string(E::kDoneKey), "Done, waiting for the others"},
        {std::string(E::kConfirmTitleKey), "Take part?"},
        {std::string(E::kConfirmMessageKey), "Join the task"},
        {std::string(E::kConfirmLabelKey), "Join"},
    });
    // The signed-in name the rows compare with. Participants called "DIGGER" or "dIGGER" below are
    // this same player, since both sides are folded.
    OnlineService::Instance()->SetUserName("Digger");
    // Starts from an empty profile: an id claimed by an earlier test would keep that task's row
    // from appearing.
    SaveProfile::SetCurrent(SaveProfile());
    const Ref<GameObject> root = GameObject::Create("Tasks");
    root->EnsureRectTransform();
    root->transform()->SetParent(canvas->transform(), false);
    panel = root->AddComponent<TaskListPanel>();
    panel->doneSprite = done;
    panel->finishedSprite = finished;
    panel->resultSprite = result;
    panel->accept = [this](const SharedTaskRecord& task, bool kind) {
      actions.push_back("accept " + std::to_string(task.Id) + (kind ? " B" : " A"));
    };
    panel->decline = [this](const SharedTaskRecord& task, bool kind) {
      actions.push_back("decline " + std::to_string(task.Id) + (kind ? " B" : " A"));
    };
    StepFrames(1);
  }

  // Uses at(), so a row the panel did not build fails with an exception instead of reading past
  // the end.
  Ref<ClaimableEntry> Row(std::size_t i) {
    return panel->Rows.at(i).object->GetComponent<ClaimableEntry>();
  }
  static bool Shown(const Ref<GameObject>& go) { return go->activeSelf(); }

  // These are created with the fixture, before SetUp hands them to the panel.
  Ref<Sprite> done = TaskSprite("done");
  Ref<Sprite> finished = TaskSprite("finished");
  Ref<Sprite> result = TaskSprite("result");
  Ref<TaskListPanel> panel;
  std::vector<std::string> actions;
};

// A participant is written as name, done, finished. The expectations cover the two flags as well
// as what is visible, so a failure shows whether the state was misread or only displayed wrongly.
TEST_F(ClaimableEntryTest, WhatARowShowsForEachStateOfItsTask) {
  struct Case {
    const char* name;
    bool mode;
    std::vector<SharedTaskParticipant> participants;
    bool userDone, anyFinished;
    const char* status;
    bool buttons, extra, action, rowClickable, result;
  };
  const Case cases[] = {
      {"the player has still to do their part",
       false,
       {{"Bea", true, false}, {"Digger", false, false}},
       false,
       false,
       "Your turn",
       true,
       false,
       true,
       true,
       false},
      {"the same in the list's mode names the starter and keeps the extra object hidden",
       true,
       {{"Bea", true, false}, {"Digger", false, false}},
       false,
       false,
       "Bea waits for you",
       true,
       false,
       true,
       true,
       false},
      {"done, the others not: nothing more to do, the row does not answer clicks",
       true,
       {{"Bea", false, false}, {"Digger", true, false}},
       true,
       false,
       "Done, waiting for the others",
       false,
       true,
       false,
       false,
       false},
      {"another participant finished: the task is over, the player's mark as recorded",
       false,
       {{"Bea", true, true}, {"Digger", false, false}},
       false,
       true,
       "Finished",
       false,
       false,
       false,
       true,
       true},
      {"the player's own line in other letters is the player's",
       true,
       {{"Bea", false, false}, {"dIGGER", true, true}},
       true,
       true,
       "Shared: finished",
       false,
       true,
       false,
       true,
       true},
  };
  // The same panel serves all the cases. modeFlag is set before Show because the rows read it
  // while they are being set up, and the row count of one proves that Show replaced the previous
  // case's row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->modeFlag = c.mode;
    panel->Show({SharedTask(7, c.participants)}, {});
    ASSERT_EQ(panel->Rows.size(), 1u);
    const Ref<ClaimableEntry> row = Row(0);
    EXPECT_EQ(row->UserDone, c.userDone);
    EXPECT_EQ(row->AnyFinished, c.anyFinished);
    EXPECT_EQ(row->StatusText->text(), c.status);
    EXPECT_EQ(Shown(row->FirstButton->gameObject()), c.buttons);
    EXPECT_EQ(Shown(row->SecondButton->gameObject()), c.buttons);
    EXPECT_EQ(Shown(row->ExtraObject), c.extra);
    EXPECT_EQ(Shown(row->ActionObject), c.action);
    // The button on the row itself is disabled in just one case: the player is done and nobody has
    // finished. A finished row must stay clickable, or it could not be claimed.
    EXPECT_EQ(row->gameObject()->GetComponent<Button>()->enabled(), c.rowClickable);
    // Compared with the panel's result sprite, which a row receives only once somebody has
    // finished.
    EXPECT_EQ(row->ResultImage->sprite() == result, c.result);
  }
}

TEST_F(ClaimableEntryTest, TheOtherParticipantsFillTheLinesInOrderWithTheirMarks) {
  panel->Show({SharedTask(1, {{"Ann", false, false},
                              {"DIGGER", false, false},
                              {"Bea", true, false},
                              {"Cyd", true, true}})},
              {});
  const Ref<ClaimableEntry> row = Row(0);
  ASSERT_EQ(row->ParticipantNames.size(), TaskListPanel::kPlainRowLines);
  EXPECT_EQ(row->ParticipantNames[0]->text(), "Ann");
  EXPECT_EQ(row->ParticipantNames[1]->text(), "Bea");
  EXPECT_EQ(row->ParticipantNames[2]->text(), "Cyd");
  EXPECT_FALSE(Shown(row->ParticipantMarks[0]->gameObject())) << "no mark before anything is done";
  EXPECT_TRUE(Shown(row->ParticipantMarks[1]->gameObject()));
  EXPECT_EQ(row->ParticipantMarks[1]->sprite(), done);
  EXPECT_EQ(row->ParticipantMarks[2]->sprite(), finished) << "the finished mark wins";
  EXPECT_FALSE(Shown(row->ParticipantNames[3]->gameObject())) << "a line beyond them is hidden";
  EXPECT_FALSE(Shown(row->ParticipantMarks[3]->gameObject()));
}

// Task 3 appears once in each kind, which shows that claims are kept per kind: claiming the first
// must leave the second in the list. Rows of the first list come before those of the second.
TEST_F(ClaimableEntryTest, ClaimingAFinishedTaskKeepsItAwayForGood) {
  panel->Show({SharedTask(3, {{"Bea", true, true}}), SharedTask(4, {{"Bea", false, false}})},
              {SharedTask(3, {{"Cyd", true, true}})});
  ASSERT_EQ(panel->Rows.size(), 3u);
  // Held across the claim to observe the destruction: the reference tests false once the object is
  // gone, which takes the frame stepped below.
  const Ref<GameObject> claimed = panel->Rows[0].object;
  Row(0)->OnClick();
  StepFrames(1);
  EXPECT_FALSE(claimed) << "the row is gone, so it cannot be claimed twice";
  EXPECT_THAT(SaveProfile::Current().ClaimedIdsA, ElementsAre(3));
  EXPECT_TRUE(SaveProfile::Current().ClaimedIdsB.empty()) << "the same id of the other kind stays";
  // Reads the profile back from storage, because the check on Current() would pass even if nothing
  // had been saved.
  EXPECT_THAT(SaveManager::LoadProfile().ClaimedIdsA, ElementsAre(3)) << "saved at once";
  ASSERT_EQ(panel->Rows.size(), 2u);
  EXPECT_EQ(panel->Rows[0].taskId, 4);
  EXPECT_TRUE(panel->Rows[1].kind);

  // Of the second kind, and shown again from the same lists: neither claimed row comes back.
  Row(1)->OnClick();
  StepFrames(1);
  EXPECT_THAT(SaveProfile::Current().ClaimedIdsB, ElementsAre(3));
  panel->Show({SharedTask(3, {{"Bea", true, true}}), SharedTask(4, {{"Bea", false, false}})},
              {SharedTask(3, {{"Cyd", true, true}})});
  ASSERT_EQ(panel->Rows.size(), 1u);
  EXPECT_EQ(panel->Rows[0].taskId, 4);
  // A claim runs neither accept nor decline.
  EXPECT_TRUE(actions.empty());
}

// With both marks set, Claim takes its early return: decline runs, no id is recorded, and the row
// stays because the removal is not reached.
TEST_F(ClaimableEntryTest, AFinishedTaskThePlayerHadDoneRunsTheSecondActionInsteadOfAClaim) {
  panel->Show({SharedTask(5, {{"Digger", true, true}})}, {});
  Row(0)->OnClick();
  StepFrames(1);
  EXPECT_THAT(actions, ElementsAre("decline 5 A"));
  EXPECT_TRUE(SaveProfile::Current().ClaimedIdsA.empty());
  EXPECT_EQ(panel->Rows.size(), 1u);
}

// The dialog is a real instance of the registered popup prefab, so its own button handling is
// covered too: confirming runs the row's first action and closes the dialog. Nothing is claimed,
// since the task is not finished.
TEST_F(ClaimableEntryTest, AnOpenTaskAsksTheListsConfirmDialogFirst) {
  panel->confirmDialog = Object::Instantiate(
      Resources::Load<Prefab>(popup_prefabs::kConfirmDialog)->As<ConfirmDialog>(),
      canvas->transform());
  const Ref<GameObject> dialogObject = panel->confirmDialog->gameObject();
  // Hidden first, so that the later check proves the click opened it.
  dialogObject->SetActive(false);
  panel->Show({SharedTask(6, {{"Digger", false, false}})}, {});
  Row(0)->OnClick();
  EXPECT_TRUE(dialogObject->activeSelf());
  EXPECT_EQ(panel->confirmDialog->titleText->text(), "Take part?");
  EXPECT_EQ(panel->confirmDialog->messageText->text(), "Join the task");
  EXPECT_EQ(panel->confirmDialog->confirmText->text(), "Join");
  panel->confirmDialog->confirmButton->onClick.Invoke();
  EXPECT_THAT(actions, ElementsAre("accept 6 A"));
  EXPECT_FALSE(dialogObject->activeSelf());
  EXPECT_TRUE(SaveProfile::Current().ClaimedIdsA.empty());
}

// The flag has to be set before Show, because Setup attaches the button listeners only in the
// list's mode. The task is passed in the second list, hence the B in both entries.
TEST_F(ClaimableEntryTest, InTheListsModeTheRowsButtonsRunItsActions) {
  panel->modeFlag = true;
  panel->Show({}, {SharedTask(8, {{"Digger", false, false}})});
  Row(0)->FirstButton->onClick.Invoke();
  Row(0)->SecondButton->onClick.Invoke();
  EXPECT_THAT(actions, ElementsAre("accept 8 B", "decline 8 B"));
}

// Task 1 is of the first kind and must use the simple pair of callbacks, task 2 of the second kind
// the detailed pair. The anchor is part of the recorded text, so a row without one fails the
// comparison. Empty participant lists are enough, as tooltips do not depend on the task's state.
TEST_F(ClaimableEntryTest, TheRowsKindChoosesItsTooltip) {
  std::vector<std::string> shown;
  panel->showSimpleTooltip = [&shown](const ClaimableEntry& row, const Ref<GameObject>& anchor) {
    shown.push_back("simple " + std::to_string(row.TaskId) + (anchor ? " at its anchor" : ""));
  };
  panel->showDetailedTooltip = [&shown](const ClaimableEntry& row, const Ref<GameObject>& anchor) {
    shown.push_back("detailed " + std::to_string(row.TaskId) + (anchor ? " at its anchor" : ""));
  };
  panel->hideSimpleTooltip = [&shown] { shown.push_back("hide simple"); };
  panel->hideDetailedTooltip = [&shown] { shown.push_back("hide detailed"); };
  panel->Show({SharedTask(1, {})}, {SharedTask(2, {})});
  for (std::size_t i : {0u, 1u}) {
    Row(i)->ShowTooltip();
    Row(i)->HideTooltip();
  }
  EXPECT_THAT(shown, ElementsAre("simple 1 at its anchor", "hide simple",
                                 "detailed 2 at its anchor", "hide detailed"));
}

// The same capital word is folded under two languages: "KIRIK" gives "kirik" at first and "kırık"
// once the language code is "tr". The Cyrillic and accented letters show that folding goes beyond
// ASCII.
TEST_F(ClaimableEntryTest, NamesAreComparedByTheCurrentLanguagesLetterCase) {
  EXPECT_EQ(E::FoldName("DiGGer"), "digger");
  EXPECT_EQ(E::FoldName("ÉMILE Жук"), "émile жук");
  // The literal is split because a hex escape takes in all the hex digits that follow, and A and B
  // are hex digits.
  EXPECT_EQ(E::FoldName("\xff"
                        "AB"),
            "\xff"
            "ab")
      << "a byte that is not UTF-8 is kept";
  EXPECT_EQ(E::FoldName("KIRIK"), "kirik");
  auto turkish = ScriptableObject::CreateInstance<LocalizationLanguage>();
  turkish->SetName("tr");
  turkish->LanguageId = 2;
  turkish->LanguageCode = "tr";
  Localization::SetLanguage(turkish);
  EXPECT_EQ(E::FoldName("KIRIK İz"), "kırık iz");
}

// ---- The scene message relay ----

class RecordingHandler final : public SceneMessageHandler {
 public:
  ENGINE_COMPONENT(RecordingHandler);
  std::vector<std::string> texts;
  // When set, the handler throws before recording anything, which lets a test follow an exception
  // through the relay.
  bool fail = false;
  void HandleSceneMessage(const std::string& text) override {
    if (fail) throw std::runtime_error("handler failed");
    texts.push_back(text);
  }
};

using SceneMessageRelayTest = EngineFixture;

// Takes away one receiver at a time: first only the second object exists, then only the first. In
// both cases the object that is there still gets the text, and the log names the missing one.
TEST_F(SceneMessageRelayTest, BothObjectsHearTheTextAndAMissingOneIsLogged) {
  testing_support::LogCapture log("SceneMessages");
  const Ref<RecordingHandler> second =
      GameObject::Create(std::string(SceneMessageRelay::kSecondObject))
          ->AddComponent<RecordingHandler>();
  SceneMessageRelay::Forward("round over");
  EXPECT_THAT(second->texts, ElementsAre("round over")) << "a missing first object is skipped";
  EXPECT_THAT(log.Messages(),
              ElementsAre("scene message: round over",
                          "no CampaignMessages to take the scene message: round over"));

  const Ref<RecordingHandler> first =
      GameObject::Create(std::string(SceneMessageRelay::kFirstObject))
          ->AddComponent<RecordingHandler>();
  // The object is destroyed and a frame stepped, so the relay no longer finds it. The log is
  // cleared afterwards to keep the two halves apart.
  Object::Destroy(second->gameObject());
  StepFrames(1);
  log.Clear();
  SceneMessageRelay::Forward("next");
  EXPECT_THAT(first->texts, ElementsAre("next"));
  EXPECT_THAT(log.Messages(), ElementsAre("scene message: next",
                                          "no MenuMessages to take the scene message either"));

  // Forward does not swallow a handler's exception, so its caller has to expect one.
  first->fail = true;
  EXPECT_THROW(SceneMessageRelay::Forward("again"), std::runtime_error)
      << "what a handler throws passes through";
}

}  // namespace
}  // namespace frontend
