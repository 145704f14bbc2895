// The walkthrough of a campaign panel: the pointer's motion, the steps that wait for the player,
// and the controls back where they were at the end.
#include "frontend/campaign/campaign_walkthrough.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_panel_frame.h"
#include "frontend/campaign/campaign_records_panel.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/pointer_event_data.h"
#include "platform/engine/ui/screen_probe.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vector3;
namespace parts = popup_parts;

TEST(TutorialPointerMotionTest, ThePointerGrowsInHalfASecondBobsAndSweepsInItsCycles) {
  const TutorialPointerMotion motion;
  // A target from (10, 20) to (14, 60).
  const std::array<Vector3, 4> corners = {Vector3(10, 20, 0), Vector3(10, 60, 0),
                                          Vector3(14, 60, 0), Vector3(14, 20, 0)};
  const float margin = 40.0f * (1.0f - 0.95f) / 2.0f;
  struct Case {
    float t;
    float shown;
    float x, y, angle, scale;
  };
  for (const Case c : {Case{0.0f, 0.0f, 9.0f, 20.0f + margin, -75.0f, 0.0f},
                       Case{0.625f, 0.25f, 9.9f, 40.0f, -90.0f, 0.5f},
                       Case{1.25f, 0.5f, 9.0f, 60.0f - margin, -105.0f, 1.0f},
                       Case{2.5f, 2.0f, 9.0f, 20.0f + margin, -75.0f, 1.0f}}) {
    SCOPED_TRACE(c.t);
    const TutorialPointerMotion::Pose pose = motion.At(c.t, c.shown, corners);
    EXPECT_NEAR(pose.x, c.x, 1e-3f);
    EXPECT_NEAR(pose.y, c.y, 1e-3f);
    EXPECT_NEAR(pose.angle, c.angle, 1e-3f);
    EXPECT_NEAR(pose.scale, c.scale, 1e-4f);
  }
  // The bob repeats every 1.25 s, the sweep and the turn every 2.5 s.
  for (const float t : {0.1f, 0.7f, 1.9f}) {
    EXPECT_NEAR(motion.At(t, 1, corners).x, motion.At(t + 1.25f, 1, corners).x, 1e-3f);
    EXPECT_NEAR(motion.At(t, 1, corners).y, motion.At(t + 2.5f, 1, corners).y, 1e-3f);
    EXPECT_NEAR(motion.At(t, 1, corners).angle, motion.At(t + 2.5f, 1, corners).angle, 1e-3f);
  }
}

class CampaignWalkthroughTest : public ShortCampaignFixture {
 protected:
  void SetUp() override {
    ShortCampaignFixture::SetUp();
    screen = &OpenShortCampaignScreen();
    screen->hintQueue->Items.clear();
    screen->hintQueue->HideCurrent();
  }

  // The hub with two entries and a guide layer, and the walkthrough over it.
  CampaignWalkthrough& Prepare() {
    PrefabPanel& hub = *screen->Hub();
    hub.BuildHeader();
    hub.Clear();
    hub.clearCallbacks.clear();
    for (const int32_t id : {10, 11}) {
      PanelEntryDetails details;
      details.PrefabKey = PrefabPanel::kEntryKey;
      details.Id = id;
      details.Label = "entry " + std::to_string(id);
      hub.AddEntry(std::move(details));
    }
    const Ref<GameObject> layer = parts::Child(hub.gameObject(), "Guide");
    const Ref<WalkthroughGuide> g = layer->AddComponent<WalkthroughGuide>();
    g->frame = parts::Child(layer, "Frame");
    g->button = parts::MakeButton(layer, "Button", {0, 0}, {100, 40}).button;
    g->text = parts::CentredText(layer, "Text", {0, 60}, {300, 40}, 20);
    g->footer = parts::Child(layer, "Footer");
    parts::PlaceCentred(g->footer, {0, -100}, {200, 40});
    g->footerTrigger = g->footer->AddComponent<platform::engine::EventTrigger>();
    g->footer->SetActive(false);
    const Ref<GameObject> target = parts::Child(layer, "Target");
    parts::PlaceCentred(target, {0, 0}, {50, 50});
    g->pointerTarget = target->transform().As<platform::engine::RectTransform>();
    walk = screen->gameObject()->AddComponent<CampaignWalkthrough>();
    walk->panelKind = CampaignPanel::Kind::Hub;
    walk->guide = g;
    pointerHome = parts::Child(screen->gameObject(), "PointerHome");
    walk->pointer = parts::Child(pointerHome, "Pointer");
    return *walk;
  }

  CampaignUI* screen = nullptr;
  Ref<CampaignWalkthrough> walk;
  Ref<GameObject> pointerHome;
};

TEST_F(CampaignWalkthroughTest, EachStepWaitsForThePlayerAndEverythingGoesBackAtTheEnd) {
  CampaignWalkthrough& w = Prepare();
  PrefabPanel& hub = *screen->Hub();
  ASSERT_TRUE(hub.entryContainer);
  w.Begin();
  StepFrames(3);
  ASSERT_TRUE(w.IsRunning());
  // Another panel opening, or the guide's button, does not move the walkthrough on.
  screen->Panel(CampaignPanel::Kind::Bank)->Opened.Raise();
  w.guide->button->onClick.Invoke();
  StepFrames(3);
  EXPECT_EQ(w.Step(), 1);
  EXPECT_FALSE(w.guide->frame->activeInHierarchy());
  // The player opens the panel: the frame shows with the guide's button in it.
  hub.frame->gameObject()->SetActive(true);
  hub.Opened.Raise();
  StepFrames(2);
  EXPECT_TRUE(w.guide->frame->activeInHierarchy());
  EXPECT_EQ(w.guide->button->transform()->parent(), w.guide->frame->transform());
  EXPECT_EQ(w.PointerTarget(), w.guide->pointerTarget);
  w.guide->button->onClick.Invoke();
  StepFrames(4);
  EXPECT_EQ(w.Step(), 2);
  // The first entry is lifted into the frame; the pointer points at it and grows in.
  const Ref<GameObject> first = hub.entries.at(0)->gameObject();
  const Ref<platform::engine::Transform> list = hub.entryContainer;
  EXPECT_EQ(first->transform()->parent(), w.guide->frame->transform());
  EXPECT_TRUE(w.PointerVisible());
  EXPECT_TRUE(w.pointer->activeSelf());
  StepSeconds(0.6f);
  EXPECT_NEAR(w.pointer->transform()->localScale().x, 1.0f, 1e-4f);
  hub.Close();
  StepUntil([&] { return w.Step() == 4; });
  EXPECT_EQ(first->transform()->parent(), list);
  EXPECT_EQ(first->transform()->GetSiblingIndex(), 1);
  // The footer comes after a pause; its click ends the walkthrough.
  StepSeconds(1.6f);
  ASSERT_TRUE(w.guide->footer->activeSelf());
  ASSERT_EQ(w.guide->footerTrigger->triggers.size(), 1u);
  platform::engine::BaseEventData click;
  w.guide->footerTrigger->triggers[0].callback.Invoke(click);
  StepFrames(3);
  EXPECT_FALSE(w.IsRunning());
  EXPECT_EQ(w.Step(), 5);
  EXPECT_TRUE(w.guide->footerTrigger->triggers.empty());
  EXPECT_FALSE(w.guide->frame->activeSelf());
  EXPECT_EQ(w.pointer->transform()->parent(), pointerHome->transform());
  EXPECT_FALSE(w.pointer->activeSelf());
  EXPECT_EQ(w.guide->text->text(), CampaignWalkthrough::kGuideKeys[2]);
}

class RecordsWalkthroughTest : public ShortCampaignFixture {
 protected:
  // Answers the shown hints until the queue holds none.
  void AnswerHints(CampaignUI& screen) {
    for (int i = 0; i < 2000 && (screen.hintQueue->HasItems() || screen.hintQueue->IsShown());
         ++i) {
      if (screen.hintQueue->IsShown()) screen.hintQueue->Dismiss();
      StepFrames(1);
    }
  }
};

TEST_F(RecordsWalkthroughTest, TheRoundTheRecordsOpenTheyWalkThePlayerThroughThem) {
  StartGame([](simulation::Campaign& campaign) { campaign.Round = 2; });
  CampaignUI& screen = OpenScreen();
  CampaignRecordsPanel& records = PanelOf<CampaignRecordsPanel>(CampaignPanel::Kind::Records);
  const Ref<CampaignWalkthrough> walk = records.walkthrough;
  ASSERT_TRUE(walk);
  EXPECT_TRUE(walk->IsRunning());
  const Ref<platform::engine::Transform> pointerHome = walk->pointer->transform()->parent();
  AnswerHints(screen);
  StepFrames(2);
  EXPECT_EQ(walk->Step(), 1);
  // The player opens the records: the guide shows over them.
  screen.ShowPanel(CampaignPanel::Kind::Records);
  StepUntil([&] { return records.guide->frame->activeInHierarchy(); });
  records.guide->button->onClick.Invoke();
  StepUntil([&] { return walk->Step() == 2 && walk->PointerVisible(); });
  StepFrames(3);
  // The standings are lifted out; chosen and confirmed, they open and the panel closes.
  ASSERT_GE(records.entries.size(), 2u);
  const Ref<PanelEntry> standings = records.entries.at(0);
  const Ref<platform::engine::Transform> list = records.entryContainer;
  EXPECT_EQ(standings->transform()->parent(), records.guide->frame->transform());
  standings->button->onClick.Invoke();
  ASSERT_TRUE(records.confirmControl);
  records.confirmControl->onClick.Invoke();
  StepUntil([&] { return walk->Step() == 4; });
  EXPECT_EQ(standings->transform()->parent(), list);
  EXPECT_EQ(standings->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(screen.currentPanel, CampaignPanel::Kind::None);
  // The footer ends it; everything is back where it was.
  StepUntil([&] { return records.guide->footer->activeSelf(); });
  {
    // With the records closed, their banner has gone with them: of the frame over where they
    // were, only the footer control shows (the pointer beside it), not the frame's glow nor its
    // text about the entry.
    StepSeconds(0.6);  // the pointer grown in
    platform::engine::ScreenProbe& probe = platform::engine::ScreenProbe::Get();
    probe.StartRecording();
    StepFrames(1);
    const base::ScreenRecord record = probe.last();
    probe.StopRecording();
    EXPECT_EQ(record.FindText(CampaignText(CampaignWalkthrough::kGuideKeys[1])), nullptr);
    const auto pathOf = [](const Ref<GameObject>& object) {
      std::string path = object->name();
      for (auto t = object->transform()->parent(); t; t = t->parent()) {
        path = t->gameObject()->name() + "/" + path;
      }
      return path;
    };
    const std::string frame = pathOf(records.guide->frame);
    const std::string pointer = pathOf(walk->pointer);
    bool footerShown = false;
    bool pointerShown = false;
    for (const base::ScreenElement& e : record.elements) {
      if (e.visible.Empty()) continue;
      EXPECT_NE(e.path, frame);
      EXPECT_FALSE(e.path.starts_with(frame + "/Text")) << e.path;
      footerShown = footerShown || e.path == frame + "/Footer";
      pointerShown = pointerShown || e.path == pointer;
    }
    EXPECT_TRUE(footerShown);
    EXPECT_TRUE(pointerShown);
  }
  ASSERT_FALSE(records.guide->footerTrigger->triggers.empty());
  platform::engine::BaseEventData click;
  records.guide->footerTrigger->triggers.back().callback.Invoke(click);
  StepFrames(3);
  EXPECT_FALSE(walk->IsRunning());
  EXPECT_FALSE(records.guide->frame->activeSelf());
  EXPECT_EQ(walk->pointer->transform()->parent(), pointerHome);
  EXPECT_EQ(records.guide->footer->transform()->parent(), records.guide->transform());
  // Seen through once, it does not play again in this campaign, not even in the same round.
  EXPECT_TRUE(CampaignRecordsPanel::WalkthroughSeen());
  SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
  StepUntilScene(SceneLoader::kMenuScene);
  OpenScreen();
  EXPECT_FALSE(
      PanelOf<CampaignRecordsPanel>(CampaignPanel::Kind::Records).walkthrough->IsRunning());
}

TEST_F(RecordsWalkthroughTest, TheGuideShowsOnlyWithTheRecordsAndComesBackWithThem) {
  StartGame([](simulation::Campaign& campaign) { campaign.Round = 2; });
  CampaignUI& screen = OpenScreen();
  CampaignRecordsPanel& records = PanelOf<CampaignRecordsPanel>(CampaignPanel::Kind::Records);
  const Ref<CampaignWalkthrough> walk = records.walkthrough;
  ASSERT_TRUE(walk);
  const auto shown = [](const Ref<GameObject>& object) {
    return object && object->activeInHierarchy();
  };
  // Built for the walkthrough, the records' frame stays closed: it stood empty over the screen.
  StepFrames(2);
  ASSERT_TRUE(records.frame);
  EXPECT_FALSE(shown(records.frame->gameObject()));
  AnswerHints(screen);
  StepFrames(2);
  EXPECT_FALSE(shown(records.frame->gameObject()));
  EXPECT_EQ(walk->Step(), 1);

  screen.ShowPanel(CampaignPanel::Kind::Records);
  StepUntil([&] { return shown(records.guide->frame); });
  records.guide->button->onClick.Invoke();
  StepUntil([&] { return walk->Step() == 2 && walk->PointerVisible(); });
  StepFrames(3);
  ASSERT_TRUE(shown(walk->pointer));
  // Closed half way (its X), and another panel opened: the guide, the standings it lifted out and
  // the pointer go with the records.
  ASSERT_TRUE(records.frame->closeButton);
  records.frame->closeButton->onClick.Invoke();
  StepFrames(3);
  EXPECT_FALSE(shown(records.frame->gameObject()));
  EXPECT_FALSE(shown(records.guide->frame));
  EXPECT_FALSE(shown(walk->pointer));
  screen.ShowPanel(CampaignPanel::Kind::Cards);
  AnswerHints(screen);
  StepFrames(3);
  EXPECT_FALSE(shown(records.guide->frame));
  screen.ShowPanel(CampaignPanel::Kind::None);
  StepFrames(2);

  // Opened again, the records show their guide with their new first entry in it, and the walk
  // goes on from there.
  screen.ShowPanel(CampaignPanel::Kind::Records);
  StepUntil([&] { return shown(records.guide->frame) && shown(walk->pointer); });
  StepFrames(2);
  ASSERT_GE(records.entries.size(), 2u);
  const Ref<PanelEntry> standings = records.entries.at(0);
  EXPECT_TRUE(shown(standings->gameObject()));
  EXPECT_EQ(standings->transform()->parent(), records.guide->frame->transform());
  EXPECT_EQ(walk->PointerTarget(), standings->transform().As<platform::engine::RectTransform>());
  standings->button->onClick.Invoke();
  records.confirmControl->onClick.Invoke();
  StepUntil([&] { return walk->Step() == 4; });
  EXPECT_EQ(standings->transform()->parent(), records.entryContainer);
}

TEST_F(RecordsWalkthroughTest, AWalkthroughLeftBeforeItsEndPlaysAgainOnTheNextVisit) {
  StartGame([](simulation::Campaign& campaign) { campaign.Round = 2; });
  OpenScreen();
  EXPECT_TRUE(PanelOf<CampaignRecordsPanel>(CampaignPanel::Kind::Records).walkthrough->IsRunning());
  SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
  StepUntilScene(SceneLoader::kMenuScene);
  EXPECT_FALSE(CampaignRecordsPanel::WalkthroughSeen());
  OpenScreen();
  EXPECT_TRUE(PanelOf<CampaignRecordsPanel>(CampaignPanel::Kind::Records).walkthrough->IsRunning());
}

}  // namespace
}  // namespace frontend
