/*
 * Checks that a challenge's first ranking is stored and saved once, and that later showings leave
 * it alone. Comparing the profile in memory with the one loaded from disk shows whether a save
 * took place.
 */
#include "frontend/ui/menus/collection_panel.h"

#include <gtest/gtest.h>

#include "frontend/app/save_manager.h"
#include "frontend/core/save_profile.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;

class CollectionPanelTest : public LaunchFixture {
 protected:
  // Start needs no canvas on the object, so a bare one will do.
  Ref<CollectionPanel> MakePanel() {
    return GameObject::Create("Results")->AddComponent<CollectionPanel>();
  }
};

TEST_F(CollectionPanelTest, TheFirstSetUpOfAChallengeStoresItsRankingOnceAndSavesIt) {
  // The ids differ from the places, so a mix-up of the two would show.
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
  // The rows follow the new results, two entries instead of four, although the stored ranking is
  // still the old one.
  EXPECT_EQ(again->rows.size(), 2u);
  StepFrames(1);
  EXPECT_EQ(again->RevealCount(), 1);
}

// Having no results still counts as a first showing, so the key is stored with an empty list.
TEST_F(CollectionPanelTest, EmptyResultsStoreAnEmptyList) {
  MakePanel()->Setup({}, 9, "", nullptr);
  ASSERT_TRUE(SaveManager::LoadProfile().CollectionLayouts.contains(9));
  EXPECT_TRUE(SaveManager::LoadProfile().CollectionLayouts.at(9).empty());
}

}  // namespace
}  // namespace frontend
