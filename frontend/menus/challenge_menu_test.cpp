/*
 * Drives the menu, its rows and the banner through a launch fixture, with challenge assets written
 * as JSON and prefabs registered in code. SetUp prepares one available challenge and one that is
 * not; MakeMenu wires both into a menu and steps a frame so its first Refresh has run. The menu
 * tests then look at the rows under the two parents or at which menu is live. Saved progress and
 * best results have to be stored before MakeMenu, since the rows are built from them at that
 * moment.
 */
#include "frontend/menus/challenge_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/app/save_manager.h"
#include "frontend/core/slot_info.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/resources.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Resources;

// Has to equal the seedText of the seed asset below, or the stored best and progress would belong
// to another level.
constexpr uint64_t kSeed = 7;

class ChallengeMenuTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    WriteData("Badges/bronze.png", SourceData("UI/cursor.png"));
    WriteData("Presets/p.asset.json", R"({"definitionText": "campaigns/challenge"})");
    // The single badge key is 100; the reset test stores a best of 500 and expects the badge to
    // show.
    WriteData("Challenges/seed.asset.json",
              R"({"title": "Seed", "description": "One level", "alwaysAvailable": true,
                  "badges": {"keys": [100], "values": ["Badges/bronze"]},
                  "seedText": "7", "preset": "Presets/p"})");
    // Neither available nor given a numeric seed, so it must add no row: with both challenges in
    // the menu the expected count is 1.
    WriteData("Challenges/hidden.asset.json",
              R"({"title": "Hidden", "description": "", "alwaysAvailable": false,
                  "badges": {"keys": [], "values": []}, "seedText": "not a number", "preset": "Presets/p"})");
    platform::engine::PrefabRegistry::Register("Test/ContinueRow", [] {
      const Ref<GameObject> row = GameObject::Create("Continue");
      row->AddComponent<ChallengeContinueRow>();
      return row;
    });
    platform::engine::PrefabRegistry::Register("Test/ChallengeRow", [] {
      const Ref<GameObject> row = GameObject::Create("Challenge");
      const Ref<ChallengeRow> info = row->AddComponent<ChallengeRow>();
      const Ref<GameObject> badge = GameObject::Create("Badge");
      badge->transform()->SetParent(row->transform(), false);
      info->badgeImage = badge->AddComponent<platform::engine::Image>();
      // Starts inactive, so an active badge in a test proves that Setup found a sprite and
      // switched it on.
      badge->SetActive(false);
      return row;
    });
    seed = Resources::Load<GrandpumpSeedChallenge>("Challenges/seed");
    hidden = Resources::Load<GrandpumpSeedChallenge>("Challenges/hidden");
    // A fatal failure here keeps the test body from running with a null or invalid challenge.
    ASSERT_TRUE(seed && seed->IsValid()) << (seed ? seed->InvalidReason() : "missing");
  }

  Ref<ChallengeMenu> MakeMenu() {
    const Ref<GameObject> host = GameObject::Create("Menu");
    // Inactive until the fields are set, so the menu does not start up with missing prefabs and
    // parents.
    host->SetActive(false);
    const Ref<ChallengeMenu> menu = host->AddComponent<ChallengeMenu>();
    menu->challenges = {seed, hidden};
    menu->continueRowPrefab = Resources::Load<platform::engine::Prefab>("Test/ContinueRow");
    menu->challengeRowPrefab = Resources::Load<platform::engine::Prefab>("Test/ChallengeRow");
    menu->continueRowParent = GameObject::Create("ContinueRows");
    menu->challengeRowParent = GameObject::Create("ChallengeRows");
    host->SetActive(true);
    StepFrames(1);
    return menu;
  }
  static int32_t Count(const Ref<GameObject>& parent) { return parent->transform()->childCount(); }
  // Reads child 0, so callers check the row count first.
  static Ref<ChallengeRow> FirstRow(const Ref<ChallengeMenu>& menu) {
    return menu->challengeRowParent->transform()
        ->GetChild(0)
        ->gameObject()
        ->GetComponent<ChallengeRow>();
  }
  static void StoreSeedProgress() {
    SlotInfo info;
    info.SlotKind = GrandpumpSeedChallenge::kProgressSlot;
    info.Replay = std::make_shared<ReplayRecord>();
    info.Replay->BuildNumber = 1;
    simulation::LevelSetup setup;
    setup.Seed = kSeed;
    info.Replay->LevelSetup = setup;
    SaveManager::SaveSlotInfo(info);
  }

  Ref<GrandpumpSeedChallenge> seed;
  Ref<GrandpumpSeedChallenge> hidden;
};

TEST_F(ChallengeMenuTest,
       WithoutProgressTheContinueListIsEmptyAndEachAvailableChallengeIsListedOnce) {
  const Ref<ChallengeMenu> menu = MakeMenu();
  EXPECT_EQ(Count(menu->continueRowParent), 0);
  ASSERT_EQ(Count(menu->challengeRowParent), 1);
  EXPECT_EQ(FirstRow(menu)->challenge, seed);
  // The test prefab has no text, so Setup has gone through the null check in Show.
  EXPECT_EQ(FirstRow(menu)->titleText, nullptr);
  // Refreshing rebuilds rather than adds.
  menu->Refresh();
  StepFrames(1);
  EXPECT_EQ(Count(menu->challengeRowParent), 1);
}

TEST_F(ChallengeMenuTest, AResetLeavesNoBadgeNoProgressAndTheEmptyRecordOnDisk) {
  UnlockRecord::Instance().SeedBests.push_back({kSeed, 500});
  SaveManager::SaveUnlockRecord(UnlockRecord::Instance());
  StoreSeedProgress();
  ASSERT_TRUE(seed->CanContinue());
  const Ref<ChallengeMenu> menu = MakeMenu();
  EXPECT_EQ(Count(menu->continueRowParent), 1);
  ASSERT_EQ(Count(menu->challengeRowParent), 1);
  EXPECT_TRUE(FirstRow(menu)->badgeImage->gameObject()->activeSelf());

  menu->ResetProgress();
  // The record and the progress are cleared before ResetProgress returns, so these hold without
  // stepping a frame.
  EXPECT_TRUE(SaveManager::LoadUnlockRecord().SeedBests.empty());
  EXPECT_TRUE(ChallengeMenu::UnlockRecord().SeedBests.empty());
  EXPECT_FALSE(seed->CanContinue());
  EXPECT_FALSE(seed->GetBadge());
  // The rows change only when the upload has settled, so the test steps until they do; the count
  // is tested before FirstRow reads the child.
  StepUntil([&] {
    return Count(menu->continueRowParent) == 0 && Count(menu->challengeRowParent) == 1 &&
           !FirstRow(menu)->badgeImage->gameObject()->activeSelf();
  });
}

TEST_F(ChallengeMenuTest, ASecondMenuRemovesItsOwnComponentAndTheFirstStaysLive) {
  const Ref<ChallengeMenu> first = MakeMenu();
  const Ref<GameObject> secondObject = GameObject::Create("Second");
  secondObject->AddComponent<ChallengeMenu>();
  StepFrames(1);
  EXPECT_EQ(ChallengeMenu::Instance(), first);
  // Only the component goes; its object must stay active.
  EXPECT_FALSE(secondObject->GetComponent<ChallengeMenu>());
  EXPECT_TRUE(secondObject->activeSelf());
}

TEST_F(ChallengeMenuTest, TheBannerWithoutACurrentChallengeHidesItsGraphicsAndKeepsItsTexts) {
  const Ref<GameObject> host = GameObject::Create("Banner");
  const Ref<ChallengeBanner> banner = host->AddComponent<ChallengeBanner>();
  // frameGraphic, descriptionText and badgeImage stay null, which Refresh has to accept.
  banner->panelGraphic = host->AddComponent<platform::engine::Image>();
  banner->titleText = GameObject::Create("Title")->AddComponent<platform::engine::Text>();
  GrandpumpChallenge::SetCurrent(seed);
  banner->Refresh();
  EXPECT_TRUE(banner->panelGraphic->enabled());
  EXPECT_EQ(banner->titleText->text(), "Seed");
  // Clearing also leaves no current challenge behind when the test ends.
  GrandpumpChallenge::SetCurrent(nullptr);
  banner->Refresh();
  EXPECT_FALSE(banner->panelGraphic->enabled());
  EXPECT_EQ(banner->titleText->text(), "Seed");
}

}  // namespace
}  // namespace frontend
