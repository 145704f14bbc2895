/*
 * Checks the ceremony at two levels. The first tests call the functions of end_ceremony directly
 * with hand-made entries and lambdas in place of the language, so they need neither scene nor
 * campaign. The EndCeremonyTest cases start a real campaign from the short definition, open the
 * ceremony through StartEndCeremony and step the engine's time, reading the result off the
 * component's fields. GameSession holds that campaign for both the test and the ceremony, so
 * shares have to be changed before Open(), which builds the podium from them.
 */
#include "frontend/campaign/campaign_end_ceremony.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "frontend/app/game_session.h"
#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/online_user_row.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/input_injector.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using end_ceremony::ResultEntry;
using end_ceremony::Results;
using platform::engine::Ref;

ResultEntry Entry(int32_t number, int32_t place, std::string key,
                  std::vector<end_ceremony::StatValue> values) {
  ResultEntry entry;
  entry.Number = number;
  entry.Place = place;
  entry.Key = std::move(key);
  entry.Values = std::move(values);
  return entry;
}

// The sign is taken off before rounding, so -1234.2 becomes 1234.2, then 1235, then "-1,235";
// rounding the negative number up would give -1,234. 999 and 1000000 stand on either side of the
// first separator, and 0 has no minus sign.
TEST(EndCeremonyTextTest, AmountsAreRoundedUpAndGroupedEveryThreeDigits) {
  struct Case {
    float amount;
    const char* text;
  };
  for (const Case c : {Case{-1234.2f, "-1,235"}, Case{999.0f, "999"}, Case{1000000.0f, "1,000,000"},
                       Case{0.0f, "0"}, Case{0.2f, "1"}}) {
    EXPECT_EQ(end_ceremony::FormatGrouped(c.amount, ","), c.text) << c.amount;
  }
}

TEST(EndCeremonyTextTest, RankingsOrderByAmountEscapeNamesAndWarnOnceForAMissingValue) {
  Results results;
  // Entry "a" comes first in the list but second by place, "b" lacks items, and "c" has no values
  // at all. Two texts come out because the statistics are taken from "a", the first in list order;
  // by place it would be "b", which has just the score.
  results.Entries = {Entry(0, 2, "a", {{"score", 10.0f}, {"items", 2.0f}}),
                     Entry(1, 1, "b", {{"score", 30.0f}}), Entry(2, 3, "c", {})};
  const auto name = [](const ResultEntry& e) { return e.Key == "b" ? "<i>Bo" : e.Key; };
  const auto caption = [](const std::string& key) { return "C(" + key + ")"; };
  // Echoes key and value, so the expected strings show both which format key was asked for and
  // which number was put in.
  const auto text = [](const std::string& key, const std::string& value) {
    return key + "=" + value;
  };
  std::vector<std::string> warnings;
  const auto warn = [&warnings](const std::string& line) { warnings.push_back(line); };
  // The name "<i>Bo" must come back with its angle brackets replaced by other characters, while
  // the <b> tags that the function adds itself stay real.
  const std::vector<std::string> texts =
      end_ceremony::RankingTexts(results, name, caption, ",", text, warn);
  ASSERT_EQ(texts.size(), 2u);  // the first entry with values has two statistics
  // The entry without values is left out; the highest amount first.
  EXPECT_EQ(texts[0],
            "<b>C(campaign.end.caption.score)</b>\n<b>\xE2\x80\xB9i\xE2\x80\xBA"
            "Bo</b>\n"
            "campaign.end.format.score=30\n<b>a</b>\ncampaign.end.format.score=10\n");
  // The items text still lists "b", with 0 for the amount it lacks. That gives the one warning;
  // "c" lacks items too but adds none, since it is left out of the rankings.
  EXPECT_NE(texts[1].find("campaign.end.format.items=0"), std::string::npos);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("participant 1"), std::string::npos);
}

TEST(EndCeremonyTextTest, TwoEntriesFillTwoPlacesAndHideTheRest) {
  Results results;
  // Given in reverse order of place, so the label checks below also prove the sorting: Labels[0]
  // must be "b", whose place is 1.
  results.Entries = {Entry(0, 2, "a", {}), Entry(1, 1, "b", {})};
  const end_ceremony::PodiumPlan plan = end_ceremony::PlanPodium(results, 4);
  EXPECT_TRUE(plan.SecondRowA);
  EXPECT_FALSE(plan.SecondRowB);
  EXPECT_FALSE(plan.FourthPlace);
  ASSERT_EQ(plan.Labels.size(), 4u);
  EXPECT_EQ(plan.Labels[0]->Key, "b");
  EXPECT_EQ(plan.Labels[1]->Key, "a");
  EXPECT_EQ(plan.Labels[2], nullptr);
  // Markers start at the second place, so index 0 is place 2, which has an entry, while indexes 1
  // and 2 are places 3 and 4, which have none. Rows start at the first place, so Rows[1] is the
  // last one shown.
  EXPECT_TRUE(plan.Markers[0]);
  EXPECT_FALSE(plan.Markers[1]);
  EXPECT_FALSE(plan.Markers[2]);
  EXPECT_TRUE(plan.Rows[1]);
  EXPECT_FALSE(plan.Rows[2]);
  EXPECT_FALSE(plan.Rows[3]);
}

TEST(EndCeremonyTextTest, HoldingDoublesTheScrollSpeed) {
  // 10 + 100 * 0.5 = 60 when free; held, the step of 50 is doubled and gives 110. The factor
  // applies to the step, not to the position.
  EXPECT_FLOAT_EQ(end_ceremony::ScrollStep(10.0f, 100.0f, 0.5f, false, 2.0f), 60.0f);
  EXPECT_FLOAT_EQ(end_ceremony::ScrollStep(10.0f, 100.0f, 0.5f, true, 2.0f), 110.0f);
  // The start, the content height and the extra give -700 + 10 + 400 = -290. The two children add
  // 500 and the spacing counts once for each of them, 120, which makes 330.
  EXPECT_FLOAT_EQ(end_ceremony::ScrollEnd(-700.0f, 10.0f, 400.0f, {200.0f, 300.0f}, 60.0f), 330.0f);
}

// Runs each case on a fresh campaign of two participants, in which the second, Ada, wins unless
// the test changes the shares.
class EndCeremonyTest : public platform::engine::EngineFixture {
 protected:
  void SetUp() override {
    RegisterCampaignPrefabs();
    std::ifstream file(::testing_support::SourcePath("data/campaigns/short.json"));
    const std::string json((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    GameSession::StartNewGame(std::make_shared<const simulation::CampaignDefinition>(
                                  simulation::ReadCampaignDefinitionJson(json)),
                              7, std::string());
    simulation::Campaign& campaign = *GameSession::Campaign();
    campaign.Participants.resize(2);  // two participants, the second the winner
    // The share decides the order, so this puts the participant at index 1 on the first place.
    // Place and index therefore differ, and a mix-up of the two shows in the tests.
    campaign.Participants[1]->Share = 60;
  }
  // StartEndCeremony returns nothing, so the component is looked up by its type. This is
  // unambiguous while one ceremony exists; a test that opens several has to destroy the earlier
  // one first.
  Ref<CampaignEndCeremony> Open() {
    StartEndCeremony(nullptr);
    return platform::engine::Object::FindObjectOfType<CampaignEndCeremony>();
  }
};

TEST_F(EndCeremonyTest, TheShowRevealsThePlacesScrollsAndWaitsForTheMusic) {
  const Ref<CampaignEndCeremony> ceremony = Open();
  ASSERT_TRUE(ceremony);
  // Two participants: the winner's place, the second row of the second group and the rows.
  EXPECT_FALSE(ceremony->placeGroup2RowB->activeSelf());
  EXPECT_FALSE(ceremony->placeLabels[2]->gameObject()->activeSelf());
  EXPECT_FALSE(ceremony->participantRows[2]->gameObject()->activeSelf());
  // Index 1 is the third place. Without an entry both of its markers are hidden, whereas the
  // second place, index 0, shows its off marker.
  EXPECT_FALSE(ceremony->markerOn[1]->activeSelf());
  EXPECT_FALSE(ceremony->markerOff[1]->activeSelf());
  EXPECT_TRUE(ceremony->markerOff[0]->activeSelf());
  EXPECT_EQ(ceremony->sortedEntries.front().Key, "Ada");
  EXPECT_FALSE(ceremony->winnerText->text().empty());
  EXPECT_FALSE(ceremony->placeGroup1->activeSelf());
  // With the default durations the fade takes 1 second and the first reveal waits another; 0.2
  // seconds are slack. The second group, with its delay of 4 seconds, must still be hidden.
  StepSeconds(1.0 + 1.2);
  EXPECT_TRUE(ceremony->placeGroup1->activeSelf());
  EXPECT_FALSE(ceremony->placeGroup2->activeSelf());
  // A looping clip plays until Stop() is called, so after 60 seconds the music is what still holds
  // back the finish.
  ceremony->music->loop = true;
  ceremony->music->clip = platform::engine::AudioClip::Create("tune", 44100, 1, 44100);
  ceremony->music->Play();
  StepSeconds(60.0);
  // The scroll is long over, the music still plays: no finish yet.
  EXPECT_TRUE(ceremony->placeGroup2->activeSelf());
  EXPECT_FALSE(ceremony->finished);
  ceremony->music->Stop();
  // Gives the running coroutine frames in which to notice that the music has stopped. Finishing
  // also deactivates the ceremony's own object.
  StepFrames(2);
  EXPECT_TRUE(ceremony->finished);
  EXPECT_FALSE(ceremony->gameObject()->activeSelf());
}

// The winner's line names a computer winner and speaks to the player who won ("You wins the
// campaign!" was the player's name in the computer's sentence).
TEST_F(EndCeremonyTest, TheWinnersLineNamesTheWinnerOrSpeaksToThePlayer) {
  // The participant's name needs a text as well, because a computer winner's name is looked up
  // under "campaign.participant." and its key.
  UseTestLanguage({{end_ceremony::kWinnerKey, "{name} wins"},
                   {end_ceremony::kPlayerWinnerKey, "you win"},
                   {"campaign.participant.Ada", "Ada"}});
  for (const bool playerWins : {false, true}) {
    SCOPED_TRACE(playerWins);
    simulation::Campaign& campaign = *GameSession::Campaign();
    // Participants[0] is the player. Swapping 60 and 10 between the two turns the winner round
    // without changing anything else.
    campaign.Participants[0]->Share = playerWins ? 60 : 10;
    campaign.Participants[1]->Share = playerWins ? 10 : 60;
    const Ref<CampaignEndCeremony> ceremony = Open();
    ASSERT_TRUE(ceremony);
    EXPECT_EQ(ceremony->winnerText->text(), playerWins ? "you win" : "Ada wins");
    // Without the destruction and the frame after it, the next Open() could find this ceremony,
    // with the previous winner's line, instead of the new one.
    platform::engine::Object::Destroy(ceremony->gameObject());
    StepFrames(1);
  }
}

// Each place shows its participant's portrait in the participant's colours; an offline campaign
// asks no one online, and a look without a portrait shows none.
TEST_F(EndCeremonyTest, EachPlaceShowsItsParticipantInItsColours) {
  const Ref<CampaignEndCeremony> ceremony = Open();
  ASSERT_TRUE(ceremony);
  const simulation::Campaign& campaign = *GameSession::Campaign();
  for (std::size_t place = 0; place < 2; ++place) {
    SCOPED_TRACE(place);
    const Ref<OnlineUserRow>& row = ceremony->onlineRows[place];
    ASSERT_TRUE(row);
    const std::string& key = ceremony->sortedEntries[place].Key;
    // Colours go by the participant's index in the campaign and not by place: Ada is at place 0
    // but has index 1. The entry carries just the name as its key, so the index is searched for by
    // name.
    std::size_t index = 0;
    while (index < campaign.Participants.size() && campaign.Participants[index]->Name != key) {
      ++index;
    }
    // A key that matches no participant ends the search at the size of the list; the test stops
    // here instead of comparing a colour that belongs to nobody.
    ASSERT_LT(index, campaign.Participants.size());
    EXPECT_EQ(row->firstGraphic->color(), ParticipantRow::ColourOf(index));
    EXPECT_EQ(row->secondGraphic->color(), ParticipantRow::ColourOf(index));
    EXPECT_EQ(row->thirdGraphic->color(), ParticipantRow::ColourOf(index));
    EXPECT_FALSE(row->portraitImage->enabled()) << "no portrait among the looks";
  }
  // The winner's portrait stands on the first place, the runner-up's on the second.
  EXPECT_EQ(ceremony->onlineRows[0]->transform()->parent(), ceremony->placeGroup1->transform());
  EXPECT_EQ(ceremony->onlineRows[1]->transform()->parent(), ceremony->placeGroup2RowA->transform());
}

}  // namespace
}  // namespace frontend
