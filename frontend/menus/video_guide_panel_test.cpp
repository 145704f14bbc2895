// The first-visit video guide: pages and buttons, and its end.
#include "frontend/menus/video_guide_panel.h"

#include "frontend/core/save_profile.h"
#include "frontend/menus/account_panel.h"
#include "platform/engine/ui/button.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// Adds nothing to the canvas fixture but gives these tests a suite name of their own.
class VideoGuidePanelTest : public CanvasTest {};

TEST_F(VideoGuidePanelTest, PagesPlayTheirClipsAndTheLastNextFinishesTheGuideOnce) {
  // A fresh profile and a counting saver let the test see the flag being set and how often the
  // profile is written.
  SaveProfile::SetCurrent(SaveProfile());
  int32_t saves = 0;
  SaveProfile::SetSaver([&saves](const SaveProfile&) { ++saves; });
  const Ref<GameObject> go = GameObject::Create("Guide");
  const Ref<VideoGuidePanel> guide = go->AddComponent<VideoGuidePanel>();
  guide->pages = {{"guide.1", "Video/one"}, {"guide.2", "Video/two"}};
  guide->player = go->AddComponent<VideoPlayer>();
  guide->previousButton = GameObject::Create("Previous")->AddComponent<Button>();
  guide->nextButton = GameObject::Create("Next")->AddComponent<Button>();
  const Ref<GameObject> account = GameObject::Create("Account");
  // The account object starts hidden and is wired by hand. Caption and dots stay unset, which
  // ShowPage allows for.
  account->SetActive(false);
  guide->finishTarget = account->AddComponent<AccountPanel>();
  guide->finishTarget->MainSection = GameObject::Create("Main")->AddComponent<AccountSection>();
  guide->finishTarget->MainSection->gameObject()->SetActive(false);

  guide->Open();
  EXPECT_EQ(guide->player->clip(), "Video/one");
  EXPECT_TRUE(guide->player->isPlaying());
  EXPECT_FALSE(guide->previousButton->interactable());
  guide->Next();
  EXPECT_EQ(guide->player->clip(), "Video/two");
  // Page two is the last, yet next stays enabled because nextOnLastPage is still true; the press
  // after this one finishes the guide.
  EXPECT_TRUE(guide->nextButton->interactable());
  guide->Next();
  EXPECT_TRUE(SaveProfile::Current().FlagH);
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(guide->finishTarget->MainSection->gameObject()->activeSelf());
  // On the last page with the flag cleared, next cannot be pressed.
  guide->ShowPage(1);
  EXPECT_FALSE(guide->nextButton->interactable());
  // The saver holds a reference to the local counter, so it must be removed before the test
  // returns.
  SaveProfile::SetSaver(nullptr);
}

}  // namespace
}  // namespace frontend
