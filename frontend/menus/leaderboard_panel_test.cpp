/*
 * Runs the leaderboard panel and its rows against a scripted local server and checks the texts,
 * sprites and active flags they end up with. The fixture points the shared online service at that
 * server, registers a row prefab built in code and wires a panel by hand. A loading test starts a
 * request, steps frames until its promise settles, then reads the labels or the row container's
 * children. The date and tab tests need no reply and call the row's static formatter or the panel
 * directly.
 */
#include "frontend/menus/leaderboard_panel.h"

#include <gtest/gtest.h>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/texture.h"
#include "simulation/model/binary_record_io.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/challenge_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using ::testing_support::ScriptedReply;

class LeaderboardPanelTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // "Total" is the text the summary test expects in front of both endings, ": 150" and ": ...".
    UseTestLanguage({{std::string(LeaderboardPanel::kTotalKey), "Total"},
                     {std::string(LeaderboardPanel::kCountKey), "{text}{number}"}});
    // The setting is static and outlives this fixture, so TearDown has to switch it off again.
    HttpClient::SetPlainHttpAllowed(true);
    OnlineService::Instance()->BaseUrl = server.BaseUrl();
    challenges.Install();
    gold = MakeSprite();
    fallback = MakeSprite();
    // The builder captures the fixture and reads gold and fallback when it runs, so both sprites
    // are made before it is registered. Only "gold" is in the icon table; a row with another key
    // has to take the fallback.
    platform::engine::PrefabRegistry::Register("Test/LeaderboardRow", [this] {
      const Ref<GameObject> row = GameObject::Create("Row");
      const Ref<LeaderboardRow> info = row->AddComponent<LeaderboardRow>();
      info->iconTable = {{"gold", gold}};
      info->defaultIcon = fallback;
      info->iconImage = row->AddComponent<platform::engine::Image>();
      info->positionLabel = Child(row, "Position");
      info->valueLabel = Child(row, "Value");
      info->moneyLabel = Child(row, "Money");
      info->timeLabel = Child(row, "Time");
      return row;
    });
  }
  void TearDown() override {
    HttpClient::SetPlainHttpAllowed(false);
    LaunchFixture::TearDown();
  }
  static Ref<platform::engine::Text> Child(const Ref<GameObject>& parent, const char* name) {
    const Ref<GameObject> child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    return child->AddComponent<platform::engine::Text>();
  }
  // Each call makes a new texture and sprite, so gold and fallback are different objects although
  // both measure 4 by 4.
  static Ref<platform::engine::Sprite> MakeSprite() {
    return platform::engine::Sprite::Create(platform::engine::Texture2D::Create(4, 4),
                                            {0, 0, 4, 4});
  }
  // Looks the row prefab up by the name SetUp registered, so it works only after SetUp. The
  // heading label stays unset because no test here sets a heading.
  Ref<LeaderboardPanel> MakePanel() {
    const Ref<LeaderboardPanel> panel =
        GameObject::Create("Leaderboard")->AddComponent<LeaderboardPanel>();
    panel->rowContainer = GameObject::Create("Rows");
    panel->loadingIndicator = GameObject::Create("Loading");
    panel->rowPrefab =
        platform::engine::Resources::Load<platform::engine::Prefab>("Test/LeaderboardRow");
    panel->totalLabel = GameObject::Create("Total")->AddComponent<platform::engine::Text>();
    panel->detailLabel = GameObject::Create("Detail")->AddComponent<platform::engine::Text>();
    for (auto& label : panel->countLabels) {
      label = GameObject::Create("Count")->AddComponent<platform::engine::Text>();
    }
    panel->firstPage = GameObject::Create("First");
    panel->secondPage = GameObject::Create("Second");
    panel->firstTabButton = GameObject::Create("Tab1")->AddComponent<platform::engine::Button>();
    panel->secondTabButton = GameObject::Create("Tab2")->AddComponent<platform::engine::Button>();
    return panel;
  }
  // A rejected promise also ends the wait, so success has to be proved by the expectations that
  // follow. The extra frame lets work left for the next frame run before they are checked.
  void Await(const Promise<>& promise) {
    StepUntil([&] { return promise.Status() != PromiseStatus::Pending; });
    StepFrames(1);
  }
  // Follows child order, which is what lets a test compare index with position. A child without a
  // row component would give an empty entry, not be skipped.
  std::vector<Ref<LeaderboardRow>> Rows(const Ref<LeaderboardPanel>& panel) {
    std::vector<Ref<LeaderboardRow>> rows;
    const auto root = panel->rowContainer->transform();
    for (int32_t i = 0; i < root->childCount(); ++i) {
      rows.push_back(root->GetChild(i)->gameObject()->GetComponent<LeaderboardRow>());
    }
    return rows;
  }

  ::testing_support::OnlineServiceServer server;
  ::testing_support::ChallengeFixture challenges{
      server,
      {42, 1, SourceData("levels/standard.json"),
       simulation::BinaryRecordIO::EncodeCommandLog({})}};
  Ref<platform::engine::Sprite> gold;
  Ref<platform::engine::Sprite> fallback;
};

TEST_F(LeaderboardPanelTest, RowsAreFilledInOrderAndAnUnknownKeyGetsTheDefaultIcon) {
  const Ref<LeaderboardPanel> panel = MakePanel();
  // No replay is played here, so the level definition may be null.
  Await(panel->LoadEntries(5, nullptr));
  const auto rows = Rows(panel);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0]->positionLabel->text(), "1");
  EXPECT_EQ(rows[0]->valueLabel->text(), "10");
  EXPECT_EQ(rows[0]->iconImage->sprite(), gold);
  EXPECT_EQ(rows[1]->iconImage->sprite(), fallback);  // "silver" has no icon of its own
  EXPECT_EQ(rows[4]->iconImage->sprite(), fallback);
  EXPECT_EQ(rows[4]->positionLabel->text(), "5");
  // Position and result id are separate values: index 4 shows position 5 but holds id 54.
  EXPECT_EQ(rows[4]->resultId, 54);
  EXPECT_FALSE(panel->loadingIndicator->activeSelf());
}

TEST_F(LeaderboardPanelTest, AnEmptyListLeavesNoRowsAndHidesTheIndicator) {
  // In the path, 6 is the level id passed to LoadEntries and 3 is kResultsSegment. The reply is a
  // success with no results, so this is the empty case and not the failed one.
  server.SetReply("GET", "/users/6/b/3", ScriptedReply::Status(200, R"({"results":[]})"));
  const Ref<LeaderboardPanel> panel = MakePanel();
  Await(panel->LoadEntries(6, nullptr));
  EXPECT_TRUE(Rows(panel).empty());
  EXPECT_FALSE(panel->loadingIndicator->activeSelf());
}

// The limit is inclusive. Noon on 1 May plus 24 hours is already 2 May, yet only the start is
// shown; at 25 hours, kTwoDatesHours, the end date joins it.
TEST_F(LeaderboardPanelTest, OneDayShowsTheStartAndTwentyFiveHoursBothDates) {
  const base::DateTime start = base::DateTime::FromCivil(2026, 5, 1, 12);
  // AddTicks counts in ticks, so an hour is 3600 seconds times the ticks per second.
  const int64_t hour = 3600 * base::DateTime::TicksPerSecond;
  EXPECT_EQ(LeaderboardRow::TimesText(start, start.AddTicks(24 * hour)), "2026-05-01");
  EXPECT_EQ(LeaderboardRow::TimesText(start, start.AddTicks(25 * hour)), "2026-05-01 - 2026-05-02");
}

TEST_F(LeaderboardPanelTest, TheSummaryRoundsItsNumbersAndKeepsTheTotalWhenMissing) {
  const Ref<LeaderboardPanel> panel = MakePanel();
  Await(panel->LoadSummary(5));
  EXPECT_EQ(panel->countLabels[0]->text(), "120");
  EXPECT_EQ(panel->countLabels[1]->text(), "80");
  EXPECT_EQ(panel->countLabels[2]->text(), "10");
  EXPECT_EQ(panel->detailLabel->text(), "99000");
  EXPECT_EQ(panel->totalLabel->text(), "Total: 150");
  // The second reply has players but no total. The same panel is used again, so "Total: 150" from
  // the first load would still be there if the missing total did not reset the label to its "..."
  // form.
  server.SetReply("GET", "/levels/6/summary", ScriptedReply::Status(200, R"({"players":3})"));
  Await(panel->LoadSummary(6));
  EXPECT_EQ(panel->totalLabel->text(), "Total: ...");
  EXPECT_EQ(panel->countLabels[0]->text(), "3");
}

TEST_F(LeaderboardPanelTest, LockedTabsChangeNothing) {
  const Ref<LeaderboardPanel> panel = MakePanel();
  // The second tab is opened before locking, so a first tab that wrongly opened would show in both
  // page flags.
  panel->ShowSecondTab();
  panel->tabsLocked = true;
  panel->ShowFirstTab();
  EXPECT_FALSE(panel->firstPage->activeSelf());
  EXPECT_TRUE(panel->secondPage->activeSelf());
  // Also ignored while locked. The buttons keep the state of the earlier unlocked call: the open
  // tab's button is off and the other can be pressed.
  panel->ShowSecondTab();
  EXPECT_TRUE(panel->firstTabButton->interactable());
  EXPECT_FALSE(panel->secondTabButton->interactable());
}

}  // namespace
}  // namespace frontend
