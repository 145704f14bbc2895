#include "frontend/menus/collection_panel.h"

#include <gtest/gtest.h>

#include "frontend/app/save_manager.h"
#include "frontend/core/save_profile.h"
#include "frontend/menus/account_lists_panel.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;

class CollectionPanelTest : public LaunchFixture {
 protected:
  Ref<CollectionPanel> MakePanel() {
    return GameObject::Create("Results")->AddComponent<CollectionPanel>();
  }
};

TEST_F(CollectionPanelTest, TheFirstSetUpOfAChallengeStoresItsRankingOnceAndSavesIt) {
  const ChallengeResults results{{{11, 300}, {12, 500}, {13, 300}, {14, 100}}};
  MakePanel()->Setup(results, 8, "text", nullptr);
  // Highest first; the two of 300 keep their order.
  const std::vector<ValuePair> expected = {{11, 1}, {12, 0}, {13, 2}, {14, 3}};
  EXPECT_EQ(SaveProfile::Current().CollectionLayouts.at(8), expected);
  EXPECT_EQ(SaveManager::LoadProfile().CollectionLayouts.at(8), expected);
  EXPECT_EQ(SaveManager::LoadProfile().CollectionLayouts.size(), 1u);

  // A second showing, with other scores, keeps the first and writes nothing.
  SaveProfile::Current().MarkedIds.push_back("unsaved");
  const Ref<CollectionPanel> again = MakePanel();
  again->Setup({{{11, 900}, {12, 1}}}, 8, "text", nullptr);
  EXPECT_EQ(SaveProfile::Current().CollectionLayouts.at(8), expected);
  EXPECT_TRUE(SaveManager::LoadProfile().MarkedIds.empty());
  EXPECT_EQ(again->rows.size(), 2u);
  StepFrames(1);
  EXPECT_EQ(again->RevealCount(), 1);
}

TEST_F(CollectionPanelTest, EmptyResultsStoreAnEmptyList) {
  MakePanel()->Setup({}, 9, "", nullptr);
  ASSERT_TRUE(SaveManager::LoadProfile().CollectionLayouts.contains(9));
  EXPECT_TRUE(SaveManager::LoadProfile().CollectionLayouts.at(9).empty());
}

// Closing goes back to the account lists it was opened from: shown again and reloading.
TEST_F(CollectionPanelTest, CloseShowsAndReloadsTheListsItWasOpenedFrom) {
  const Ref<GameObject> listsObject = GameObject::Create("Lists");
  const Ref<AccountListsPanel> lists = listsObject->AddComponent<AccountListsPanel>();
  lists->BusyMark = GameObject::Create("Busy");
  lists->BusyMark->SetActive(false);
  listsObject->SetActive(false);
  const Ref<CollectionPanel> panel = MakePanel();
  panel->Setup({{{1, 10}}}, 3, "", lists);
  panel->Close();
  StepFrames(1);
  EXPECT_FALSE(panel);
  EXPECT_TRUE(listsObject->activeSelf());
  // A reload is running: its three requests have been asked for.
  EXPECT_TRUE(lists->BusyMark->activeSelf());
}

}  // namespace
}  // namespace frontend
