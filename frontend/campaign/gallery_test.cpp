// The gallery: what locks an entry, previous and next over the unlocked ones, the viewed flags
// and their achievement, and the bought unlock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/app/achievements.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/gallery_scene.h"
#include "frontend/campaign/gallery_view.h"
#include "frontend/ui/widgets/replay_preview_data.h"
#include "frontend/ui/widgets/replay_preview_image.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/button.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"

namespace frontend {
namespace {

using platform::engine::Ref;

// Starts a game and opens the campaign screen before each test, so that the gallery can be reached
// through its real button and has a running saved game to read.
class GalleryTest : public ShortCampaignFixture {
 protected:
  void SetUp() override {
    ShortCampaignFixture::SetUp();
    StartGame();
    OpenScreen();
  }

  // The gallery as its button opens it.
  GalleryView& Open() {
    // Failures throw here because the method returns a reference, and the ASSERT macros only work
    // in functions that return void.
    const auto button = platform::engine::GameObject::Find(kGalleryButtonPath);
    if (!button) throw std::logic_error("no gallery button");
    button->GetComponent<platform::engine::Button>()->onClick.Invoke();
    // Lets one frame pass after the click before the view is looked up.
    StepFrames(1);
    const auto views = platform::engine::Object::FindObjectsOfType<GalleryView>();
    if (views.empty()) throw std::logic_error("no gallery");
    return *views.front();
  }
};

TEST_F(GalleryTest, AnEntryIsLockedByItsItemAloneElseByRoundElseByStage) {
  simulation::Campaign& campaign = Campaign();
  // Owning just this one upgrade gives the table both an owned and a missing item.
  campaign.Player().OwnedItems = {"survey-team"};
  struct Case {
    const char* name;
    GalleryEntry entry;
    bool locked;
  };
  // Both stage fields get the same value, so the useStageB argument makes no difference to these
  // cases.
  const auto entry = [](std::string item, int32_t stage, int32_t round) {
    GalleryEntry e;
    e.RequiredItem = std::move(item);
    e.RequiredStageA = stage;
    e.RequiredStageB = stage;
    e.RequiredRound = round;
    return e;
  };
  // Each later rule is set against an earlier one that says the opposite. Stage 5 alone would lock
  // the entry, yet the round reached opens it; the owned item opens an entry whose stage and round
  // are both still ahead.
  const Case cases[] = {
      {"nothing required", entry("", -1, -1), false},
      {"a later round", entry("", -1, campaign.Round + 1), true},
      {"this round", entry("", -1, campaign.Round), false},
      {"a later stage", entry("", campaign.GetCurrentStageIndex() + 1, -1), true},
      {"the round decides over the stage", entry("", 5, campaign.Round), false},
      {"an owned item over a later stage", entry("survey-team", 5, 9), false},
      {"an item not owned", entry("low-rates", -1, -1), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gallery::IsLocked(c.entry, campaign, false), c.locked) << c.name;
  }
  // Only entries 1 and 2 are open. Going forward from 2 passes 3 and 4 and finds nothing, while
  // going back from 4 passes 3 and stops at 2. The start itself is not considered, so going back
  // from 1 gives -1.
  const std::vector<bool> locked = {true, false, false, true, true};
  EXPECT_EQ(gallery::NeighbourUnlocked(locked, 2, +1), -1);
  EXPECT_EQ(gallery::NeighbourUnlocked(locked, 2, -1), 1);
  EXPECT_EQ(gallery::NeighbourUnlocked(locked, 1, -1), -1);
  EXPECT_EQ(gallery::NeighbourUnlocked(locked, 4, -1), 2);
}

// The replay preview lies over the entry's picture and plays an entry's replay only while the
// entry has both its picture and its replay; other entries hide it.
TEST_F(GalleryTest, TheReplayPreviewPlaysAnEntrysReplayOnlyBesideItsPicture) {
  GalleryView& view = Open();
  ASSERT_TRUE(view.replayPreview) << "the gallery wires its replay preview";
  ASSERT_TRUE(view.previewImage);
  // As a child of the picture the replay is drawn over it and hidden along with it.
  EXPECT_EQ(view.replayPreview->transform()->parent(), view.previewImage->transform());
  const auto data = std::make_shared<ReplayPreviewData>();
  const Ref<platform::engine::Sprite> picture = platform::engine::Sprite::Create(
      platform::engine::Texture2D::Create(4, 4), platform::engine::Rect(0, 0, 4, 4));
  view.entries[0].Preview = picture;
  view.entries[0].PreviewData = data;
  view.entries[1].PreviewData = data;  // a replay without its picture
  // Entry 0 comes first so that the replay is already on when entry 1 has to turn it off.
  view.ShowEntry(0);
  EXPECT_TRUE(view.replayPreview->gameObject()->activeSelf());
  EXPECT_EQ(view.replayPreview->Target(), data);
  view.ShowEntry(1);
  EXPECT_FALSE(view.replayPreview->gameObject()->activeSelf());
}

// ShowEntry marks locked entries as viewed too, so all twenty flags can be set in the first round
// without buying anything.
TEST_F(GalleryTest, ViewingTheLastUnviewedOfTwentyUnlocksTheAchievement) {
  GalleryView& view = Open();
  ASSERT_EQ(view.EntryCount(), 20);
  ASSERT_EQ(view.slots.size(), 20u);
  const std::shared_ptr<SaveGame>& save = GameSession::RunningSaveGame();
  // Nineteen of twenty flags are set after this, one short of the achievement.
  for (int32_t i = 0; i < 19; ++i) view.ShowEntry(i);
  EXPECT_FALSE(Achievements::IsUnlocked(GalleryView::kAllViewedAchievement));
  view.ShowEntry(19);
  EXPECT_TRUE(save->flags[19]);
  EXPECT_TRUE(Achievements::IsUnlocked(GalleryView::kAllViewedAchievement));
  // The next button is hidden on the last unlocked entry; round 1 opens the first two.
  view.ShowEntry(1);
  EXPECT_FALSE(view.nextButton->activeSelf());
  EXPECT_TRUE(view.previousButton->activeSelf());
  view.ShowEntry(0);
  EXPECT_TRUE(view.nextButton->activeSelf());
  EXPECT_FALSE(view.previousButton->activeSelf());
  // Closing hides the details first, then the screen.
  view.Close();
  EXPECT_FALSE(view.detailsPanel->activeSelf());
  view.Close();
  // Destroy takes effect at the end of the frame, so the view can only be gone after a step.
  StepFrames(1);
  EXPECT_TRUE(platform::engine::Object::FindObjectsOfType<GalleryView>().empty());
}

// Covers two separate rules: the achievement needs a list of the full length, not merely one with
// all its flags set, and a purchase needs the whole price.
TEST_F(GalleryTest, ANineteenEntryGalleryNeverUnlocksAndTheUnlockNeedsTheMoney) {
  GalleryView& view = Open();
  view.entries.pop_back();
  // Must come after Open, because Setup grows the flags to the number of entries and would bring
  // them back to twenty.
  GameSession::RunningSaveGame()->flags.assign(19, false);
  int32_t unlocks = 0;
  const auto listener = Achievements::AddUnlockedListener([&](const std::string& id) {
    if (id == GalleryView::kAllViewedAchievement) ++unlocks;
  });
  for (int32_t i = 0; i < 19; ++i) view.ShowEntry(i);
  // The listener refers to the local counter, so it is removed before the test ends.
  Achievements::RemoveUnlockedListener(listener);
  EXPECT_EQ(unlocks, 0);

  simulation::Participant& player = Campaign().Player();
  player.SetMoney(GalleryView::kUnlockPrice - 1);
  // Unlock acts on the entry shown last, so this has to come first. Entry 3 waits for round 2 and
  // is still locked here.
  view.ShowEntry(3);
  // One short of the price is refused and the money stays as it was; exactly the price is enough
  // and leaves 0.
  EXPECT_FALSE(view.Unlock());
  EXPECT_EQ(player.Money(), GalleryView::kUnlockPrice - 1);
  player.SetMoney(GalleryView::kUnlockPrice);
  EXPECT_TRUE(view.Unlock());
  EXPECT_EQ(player.Money(), 0);
  EXPECT_FALSE(view.slots[3]->locked);
  EXPECT_TRUE(view.unlockedMarker->activeSelf());
}

}  // namespace
}  // namespace frontend
