/*
 * Checks how a ranking row is coloured and given its sprites, how it becomes a message row and how
 * a click on its name opens the account panel. The fixture registers a row prefab and loads it
 * once; Row then makes a fresh instance with its own sprites, so no test or loop pass sees changes
 * left by another. The click test calls the name's event entry directly instead of simulating a
 * pointer.
 */
#include "frontend/menus/level_info_panel.h"

#include <gtest/gtest.h>

#include "frontend/menus/account_panel.h"
#include "frontend/menus/challenge_screen.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/event_trigger.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Sprite;

class LevelInfoPanelTest : public platform::engine::EngineFixture {
 protected:
  // Registration comes first because the load looks the prefab up by that name.
  LevelInfoPanelTest() {
    platform::engine::PrefabRegistry::Register("Test/RankingRow", BuildRankingRow);
    prefab = platform::engine::Resources::Load<platform::engine::Prefab>("Test/RankingRow");
  }

  // Every slot gets a sprite of its own, so a test notices when a rank takes the sprite of another
  // rank or of another set.
  Ref<LevelInfoPanel> Row() {
    const Ref<LevelInfoPanel> row = Object::Instantiate(prefab->As<LevelInfoPanel>());
    for (int i = 0; i < 3; ++i) {
      row->MedalSprites[static_cast<std::size_t>(i)] = MakeSprite();
      row->BadgeSprites[static_cast<std::size_t>(i)] = MakeSprite();
      row->ButtonSprites[static_cast<std::size_t>(i)] = MakeSprite();
    }
    return row;
  }
  static Ref<Sprite> MakeSprite() {
    const auto texture = platform::engine::Texture2D::Create(4, 4);
    return Sprite::Create(texture, {0, 0, 4, 4});
  }
  static Ref<platform::engine::Image> ButtonImage(const Ref<LevelInfoPanel>& row) {
    return row->RowButton->gameObject()->GetComponent<platform::engine::Image>();
  }

  Ref<platform::engine::Prefab> prefab;
};

TEST_F(LevelInfoPanelTest, TheFirstThreeRanksGetTheirSpritesOnWhite) {
  for (int32_t rank = 1; rank <= 4; ++rank) {
    SCOPED_TRACE(rank);
    const Ref<LevelInfoPanel> row = Row();
    // The index is one less than the rank, so rank 4 has index 3 and is expected in the odd colour
    // below.
    row->Setup(rank - 1, rank, false, 7, false);
    // The cap keeps the index within the arrays on the last pass: rank 4 gives min(4, 3) - 1 = 2,
    // which is then not used.
    const std::size_t at = static_cast<std::size_t>(std::min(rank, 3) - 1);
    const bool medal = rank <= 3;
    EXPECT_EQ(row->MedalImage->gameObject()->activeSelf(), medal);
    EXPECT_EQ(row->BadgeImage->gameObject()->activeSelf(), medal);
    if (medal) {
      EXPECT_EQ(row->MedalImage->sprite(), row->MedalSprites[at]);
      EXPECT_EQ(row->BadgeImage->sprite(), row->BadgeSprites[at]);
      EXPECT_EQ(ButtonImage(row)->sprite(), row->ButtonSprites[at]);
      EXPECT_EQ(ButtonImage(row)->color(), LevelInfoPanel::kWhite);
    } else {
      EXPECT_EQ(ButtonImage(row)->color(), row->OddColour);
    }
  }
}

TEST_F(LevelInfoPanelTest, TheOwnRowColoursAllFourColumnsOthersKeepTheScore) {
  struct Case {
    int32_t index;
    bool own;
  };
  // Indexes 4 and 5 become ranks 5 and 6, beyond the medals, so nothing but parity and ownership
  // decides the colours. The first two cases share index 4 and differ only in ownership.
  for (const Case c : {Case{4, true}, Case{4, false}, Case{5, false}}) {
    // Gives each case its own trace number: 41, 40 and 50.
    SCOPED_TRACE(c.index * 10 + c.own);
    const Ref<LevelInfoPanel> row = Row();
    // Read before Setup, since a row that is not the player's own must still have this colour
    // afterwards.
    const Color score = row->ScoreText->color();
    row->Setup(c.index, c.index + 1, c.own, 7, false);
    const Color expected = c.own ? row->SelfColour : c.index % 2 ? row->OddColour : row->EvenColour;
    EXPECT_EQ(row->RankText->color(), expected);
    EXPECT_EQ(row->NameText->color(), expected);
    EXPECT_EQ(row->ExtraGraphic->color(), expected);
    EXPECT_EQ(row->ScoreText->color(), c.own ? row->SelfColour : score);
    EXPECT_EQ(row->SelfMarker->enabled(), c.own);
  }
}

TEST_F(LevelInfoPanelTest, HideAllLeavesTheMessageAlone) {
  const Ref<LevelInfoPanel> row = Row();
  row->HideAll("Nothing here");
  EXPECT_FALSE(row->RankText->gameObject()->activeSelf());
  EXPECT_FALSE(row->NameText->gameObject()->activeSelf());
  EXPECT_FALSE(row->ScoreText->gameObject()->activeSelf());
  EXPECT_FALSE(row->RowButton->gameObject()->activeSelf());
  EXPECT_FALSE(row->OtherPart->activeSelf());
  EXPECT_TRUE(row->MessageText->gameObject()->activeSelf());
  EXPECT_EQ(row->MessageText->text(), "Nothing here");
}

TEST_F(LevelInfoPanelTest, AClickableRowsNameOpensTheAccountPanelAtThatPlayer) {
  const Ref<GameObject> host = GameObject::Create("Account");
  // The account panel starts inactive, so the click has to find it in that state and switch it on.
  host->SetActive(false);
  const Ref<AccountPanel> account = host->AddComponent<AccountPanel>();
  const Ref<GameObject> page = GameObject::Create("Page");
  page->transform()->SetParent(host->transform(), false);
  page->SetActive(false);
  account->UserPage = page->AddComponent<AccountUserPage>();
  const Ref<LevelInfoPanel> row = Row();
  // The name is set only after Setup, which shows that the click reads the label at that moment
  // and not a copy taken earlier.
  row->Setup(0, 5, false, 1234, true);
  row->NameText->SetText("Rival");
  const auto trigger = row->NameText->gameObject()->GetComponent<platform::engine::EventTrigger>();
  ASSERT_TRUE(trigger);
  // One clickable Setup adds exactly one entry; a second would open the profile twice for one
  // click.
  ASSERT_EQ(trigger->triggers.size(), 1u);
  platform::engine::BaseEventData data;
  trigger->triggers[0].callback.Invoke(data);
  EXPECT_TRUE(host->activeSelf());
  EXPECT_EQ(account->UserPage->UserId, 1234);
  EXPECT_EQ(account->UserPage->UserName, "Rival");
}

}  // namespace
}  // namespace frontend
