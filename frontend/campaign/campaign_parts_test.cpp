// The campaign screen's small parts on their own: the standings row of a level slot and the round
// summary's cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/campaign/campaign_entry_row.h"
#include "frontend/campaign/participant_card.h"
#include "frontend/campaign/round_summary.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign_definition.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasTest;
using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vector3;

// The price is divided by 1000 with the remainder dropped, then held in range: 1999 gives 1,
// 999'999 gives 999 and not 1000, and 2'500'000 would be 2500 but stops at 1000. A negative price
// gives 0.
TEST(CampaignEntryRowTest, ShowsThePriceInThousandsWithinZeroToAThousand) {
  struct Case {
    int32_t price;
    int32_t shown;
  };
  for (const Case c :
       {Case{1999, 1}, Case{-500, 0}, Case{2'500'000, 1000}, Case{0, 0}, Case{999'999, 999}}) {
    SCOPED_TRACE(c.price);
    EXPECT_EQ(CampaignEntryRow::ShownValue(c.price), c.shown);
  }
}

TEST(CampaignEntryRowTest, BrightensTheParticipantsColourAndTheDarkBluesMost) {
  float h = 0;
  float s = 0;
  float v = 0;
  Color::RGBToHSV(CampaignEntryRow::BarColour(Color(0, 0, 1, 1)), h, s, v);
  EXPECT_NEAR(v, 1.0f, 1e-4f);
  Color::RGBToHSV(CampaignEntryRow::BarColour(Color::HSVToRGB(0.6f, 1.0f, 0.2f)), h, s, v);
  EXPECT_NEAR(v, 0.6f, 1e-3f);
  Color::RGBToHSV(CampaignEntryRow::BarColour(Color::HSVToRGB(0.1f, 1.0f, 0.2f)), h, s, v);
  EXPECT_NEAR(v, 0.4f, 1e-3f);
}

class CampaignEntryRowViewTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    Ref<GameObject> go = prefab_parts::UiObject("Row");
    row = go->AddComponent<CampaignEntryRow>();
    row->placeholder = prefab_parts::UiObject("Placeholder", go);
    row->bar = prefab_parts::UiObject("Bar", go)->AddComponent<platform::engine::Image>();
    row->valueLabel = prefab_parts::UiObject("Value", go)->AddComponent<platform::engine::Text>();
    row->marker = prefab_parts::UiObject("Marker", go);
    row->baseScale = {1, 1, 1};
    // The step has an x part only, so a value can stretch the bar along x while y and z keep the
    // base scale of 1.
    row->scaleStep = {1, 0, 0};
  }
  Ref<CampaignEntryRow> row;
};

// A price of 50'000 reads as 50 on the label and adds half of the scale step to the base, which
// gives 1 + 0.5 = 1.5 in x. The bar and the placeholder exclude each other here.
TEST_F(CampaignEntryRowViewTest, ACompletedSlotShowsItsBarScaledByItsValue) {
  simulation::CampaignLevel level;
  level.Price = 50'000;
  level.CompletedRound = 2;
  level.Flag = true;
  row->Show(level, false, nullptr);
  EXPECT_EQ(row->valueLabel->text(), "50");
  EXPECT_EQ(row->bar->transform()->localScale(), Vector3(1.5f, 1, 1));
  EXPECT_TRUE(row->bar->gameObject()->activeSelf());
  EXPECT_FALSE(row->placeholder->activeSelf());
  EXPECT_TRUE(row->marker->activeSelf());
}

// The level keeps its default CompletedRound and Flag, unlike the one in the completed case. A
// forced Show hides the placeholder as well and leaves the bar hidden; the bar appears with the
// Refresh that follows, so the two calls are separate steps and their order matters.
TEST_F(CampaignEntryRowViewTest, AnOpenSlotShowsThePlaceholderAndOnlyWhenForcedShowsNothing) {
  simulation::CampaignLevel level;
  level.Price = 50'000;
  row->Show(level, false, nullptr);
  EXPECT_TRUE(row->placeholder->activeSelf());
  EXPECT_FALSE(row->bar->gameObject()->activeSelf());
  row->Show(level, true, nullptr);
  EXPECT_FALSE(row->placeholder->activeSelf());
  EXPECT_FALSE(row->bar->gameObject()->activeSelf());
  row->Refresh();
  EXPECT_TRUE(row->Forced());
  EXPECT_TRUE(row->bar->gameObject()->activeSelf());
}

class RoundSummaryCardTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    Ref<GameObject> go = prefab_parts::UiObject("Card");
    card = go->AddComponent<RoundSummaryCard>();
    card->itemParent = prefab_parts::UiObject("Items", go)->transform();
    card->frameImage = go->AddComponent<platform::engine::Image>();
    card->nameText = prefab_parts::UiObject("Name", go)->AddComponent<platform::engine::Text>();
    // The shop lines are asked for by id, so the definition must hold the two items whose ids the
    // tests pass.
    definition.ShopItems = {Item("lamp", 400), Item("drill", 900)};
  }
  static simulation::ShopItem Item(std::string id, int32_t price) {
    simulation::ShopItem item;
    item.Id = std::move(id);
    item.Price = price;
    return item;
  }
  Ref<RoundSummaryCard> card;
  simulation::CampaignDefinition definition;
};

// The money limit is exclusive: 1.0 adds no line, 1.01 adds one. That line already takes a place,
// so of the seven shop ids that follow five fit and the rest are dropped without an error. The
// full card then ignores more money. Reset frees the places again, which the last six ids prove by
// all fitting.
TEST_F(RoundSummaryCardTest, TakesSixLinesAtMostAndMoneyOfOneOrLessAddsNone) {
  card->AddMoneyItem(1.0f);
  EXPECT_EQ(card->itemCount, 0);
  card->AddMoneyItem(1.01f);
  EXPECT_EQ(card->itemCount, 1);
  card->AddShopItems(definition, {"lamp", "drill", "lamp", "drill", "lamp", "drill", "lamp"});
  EXPECT_EQ(card->itemCount, RoundSummaryCard::kMaxItems);
  card->AddMoneyItem(5000.0f);
  card->AddOfferItems(definition, {simulation::PricedOffer()});
  EXPECT_EQ(card->itemCount, RoundSummaryCard::kMaxItems);
  card->Reset();
  EXPECT_EQ(card->itemCount, 0);
  card->AddShopItems(definition, {"lamp", "drill", "lamp", "drill", "lamp", "drill"});
  EXPECT_EQ(card->itemCount, 6);
}

// The missing template stops the loop instead of being skipped. Of first, missing, first only the
// leading offer gets a line, so the count is 1; skipping would have made it 2.
TEST_F(RoundSummaryCardTest, AnOfferWithoutItsTemplateEndsTheOfferLines) {
  simulation::OfferTemplate known;
  known.Id = "cheap-pipes";
  definition.OfferTemplates = {known};
  simulation::PricedOffer first;
  first.TemplateId = "cheap-pipes";
  simulation::PricedOffer missing;
  missing.TemplateId = "gone";
  card->AddOfferItems(definition, {first, missing, first});
  EXPECT_EQ(card->itemCount, 1);
}

// Frame numbers start at 1, not 0. Both ends of the range are accepted, and the values just
// outside them, 0 and 5, throw out_of_range, as does a negative one.
TEST_F(RoundSummaryCardTest, FramesOneToFourAndNoOther) {
  for (const int32_t index : {1, 4}) EXPECT_NO_THROW(card->SelectFrame(index));
  for (const int32_t index : {0, 5, -1}) EXPECT_THROW(card->SelectFrame(index), std::out_of_range);
}

// No opening angle bracket may reach the label, or the text component could read the name as a
// colour tag. The readable part of the name must survive.
TEST_F(RoundSummaryCardTest, ANameIsShownAsTextNotMarkup) {
  card->SetName("<color=red>Ada</color>");
  EXPECT_EQ(card->nameText->text().find('<'), std::string::npos);
  EXPECT_NE(card->nameText->text().find("Ada"), std::string::npos);
}

// Returns an index, not a score. In 5, 9, 9 the first 9 wins at index 1, so a later equal score
// must not replace the best so far. The pair -2, -1 gives 1, which shows that the search does not
// start from a best score of zero. An empty list gives -1, which callers must not use as an index.
TEST(RoundSummaryTest, TheBestOfEqualScoresIsTheFirstInOrder) {
  struct Case {
    std::vector<double> scores;
    int32_t best;
  };
  for (const Case& c : {Case{{5, 9, 9}, 1}, Case{{3, 3, 3}, 0}, Case{{-2, -1}, 1}, Case{{}, -1}}) {
    EXPECT_EQ(RoundSummary::BestOf(c.scores), c.best);
  }
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

class ParticipantCardTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    Ref<GameObject> go = prefab_parts::UiObject("Card");
    go->transform()->SetParent(canvas->transform(), false);
    card = go->AddComponent<ParticipantCard>();
    card->chipParent = prefab_parts::UiObject("Chips", go)->transform();
    card->colorGraphic = go->AddComponent<platform::engine::Image>();
    card->NameText = prefab_parts::UiObject("Name", go)->AddComponent<platform::engine::Text>();
    card->NumberText = prefab_parts::UiObject("Number", go)->AddComponent<platform::engine::Text>();
    // The chip factory is registered under the same path that the Load below asks for, so it has
    // to come first.
    platform::engine::PrefabRegistry::Register("Test/Chip",
                                               [] { return prefab_parts::UiObject("Chip"); });
    card->chipPrefab = platform::engine::Resources::Load<platform::engine::Prefab>("Test/Chip");
  }
  Ref<ParticipantCard> card;
};

// A chip's height is its index times the step, so the third one sits at two steps. Lowering the
// count removes the surplus chips, and a negative count is treated as zero.
TEST_F(ParticipantCardTest, ChipsStackUpwardsAndFollowTheCount) {
  card->SetChipCount(3);
  ASSERT_EQ(card->chips.size(), 3u);
  EXPECT_FLOAT_EQ(
      card->chips[2]->GetComponent<platform::engine::RectTransform>()->anchoredPosition().y,
      2 * ParticipantCard::kChipStep);
  card->SetChipCount(1);
  EXPECT_EQ(card->chips.size(), 1u);
  card->SetChipCount(-4);
  EXPECT_TRUE(card->chips.empty());
}

// Two styles share the key Ada, and the first one, blue, is used, so the order of the set matters.
// An unknown key does not keep the previous card's colour but falls back to all zeros, alpha
// included. Shade takes 0.1 off the saturation in this example, 0.8 to 0.7, and leaves the
// brightness at 0.9.
TEST_F(ParticipantCardTest, ShowsTheStyleOfItsKeyAndAZeroStyleForAnUnknownOne) {
  const ParticipantStyleSet styles = {{"Ada", Color(0, 0, 1, 1), nullptr},
                                      {"Ada", Color(1, 0, 0, 1), nullptr}};
  card->Show(styles, {-1, 2, 7, "Ada"});
  EXPECT_EQ(card->colorGraphic->color(), Color(0, 0, 1, 1));
  EXPECT_EQ(card->NumberText->text(), "7");
  EXPECT_EQ(card->NameText->text(), "Ada");
  card->Show(styles, {-1, 3, 1, "Nobody"});
  EXPECT_EQ(card->colorGraphic->color(), Color(0, 0, 0, 0));
  float h = 0;
  float s = 0;
  float v = 0;
  Color::RGBToHSV(ParticipantCard::Shade(Color::HSVToRGB(0.3f, 0.8f, 0.9f)), h, s, v);
  EXPECT_NEAR(s, 0.7f, 1e-3f);
  EXPECT_NEAR(v, 0.9f, 1e-3f);
}

// A motion: counted on its screen from the start, held back while the screen is held, eased to
// its targets in half a second, exactly there one frame later, and counted half a second more.
TEST_F(ParticipantCardTest, AMotionWaitsForTheHoldEasesToItsTargetsAndStaysCountedToSettle) {
  const Ref<ParticipantCardScreen> owner =
      GameObject::Create("Screen")->AddComponent<ParticipantCardScreen>();
  const Ref<platform::engine::Transform> t = card->transform();
  const Vector3 start = t->position();
  const Vector3 target = start + Vector3(200.0f, -100.0f, 0.0f);
  const platform::engine::Quaternion turned = platform::engine::Quaternion::Euler(0, 0, 30.0f);
  owner->isHeld = true;
  ParticipantCard::AnimateTo(card, owner, target, turned, Vector3(2.0f, 2.0f, 1.0f));
  // The count rises within the AnimateTo call itself, before a frame has run, so a screen that
  // checks right afterwards already sees the motion.
  EXPECT_EQ(owner->movingCount, 1);
  StepFrames(10);
  EXPECT_EQ(t->position(), start);
  // While held, the motion is counted but the screen does not report moving: movingCount and
  // isMoving answer different questions.
  EXPECT_FALSE(owner->isMoving);
  owner->isHeld = false;
  // Halfway in time the sine ease is past halfway in space.
  StepFrames(16);
  EXPECT_TRUE(owner->isMoving);
  // The share of the 200 units travelled in x. A linear motion would be near 0.5 at this point, so
  // more than 0.6 shows the ease, and less than 1 shows that the card has not arrived yet.
  const float covered = (t->position().x - start.x) / 200.0f;
  EXPECT_GT(covered, 0.6f);
  EXPECT_LT(covered, 1.0f);
  StepFrames(18);
  EXPECT_EQ(t->position(), target);
  EXPECT_EQ(t->localScale(), Vector3(2.0f, 2.0f, 1.0f));
  EXPECT_EQ(t->rotation(), turned);
  // Arrival does not end the count. It is still 1 at 16 + 18 + 28 = 62 frames after the release
  // and has dropped to 0 by frame 68.
  EXPECT_EQ(owner->movingCount, 1);
  StepFrames(28);
  EXPECT_EQ(owner->movingCount, 1);
  StepFrames(6);
  EXPECT_EQ(owner->movingCount, 0);
  EXPECT_FALSE(owner->isMoving);

  // Two motions count twice; a card that goes with its motion gives its count back.
  ParticipantCard::AnimateTo(card, owner, start, turned, Vector3::one());
  ParticipantCard::AnimateTo(card, owner, start, turned, Vector3::one());
  // A second motion on the same card adds its own count rather than taking over the first one's,
  // so each has to be given back.
  EXPECT_EQ(owner->movingCount, 2);
  StepFrames(5);
  // The card goes five frames in, with both motions unfinished. Their counts must still be
  // returned, or the screen would stay marked as moving with nothing left to end it.
  platform::engine::Object::Destroy(Ref<platform::engine::Object>(card->gameObject()));
  StepFrames(2);
  EXPECT_EQ(owner->movingCount, 0);
  EXPECT_FALSE(owner->isMoving);
}

}  // namespace
}  // namespace frontend
