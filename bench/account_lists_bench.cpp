// The account lists filling and ordering 300 rows: 100 requests, 100 notices and 100 online
// campaigns of mixed kinds and times, made into rows (with their online entries: a countdown on
// most, another participant on each), sorted and counted (the panel's reply handling without
// the requests). The budget is 2 ms for the whole.
// BM_AccountListsFillAndOrder300 is a refresh: the last fill's rows leave through the panel and
// are reused; BM_AccountListsFirstFill300 the first fill, every row made anew.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "base/date_time.h"
#include "frontend/menus/account_lists_panel.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "testing/source_tree/source_tree.h"

namespace account_lists_bench {

namespace {

using namespace platform::engine;
using namespace frontend;

void AccountListsFill300(benchmark::State& state, bool reuseRows) {
  const auto user = std::filesystem::temp_directory_path() / "deposits-account-lists-bench";
  EngineConfig config;
  config.dataRoot = ::testing_support::SourcePath("data");
  config.userRoot = user;
  Engine engine(config);
  SceneManager::RegisterScene("Bench", [](Scene&) {});
  engine.Boot("Bench");
  const int64_t now = base::DateTime::FromCivil(2026, 6, 1).Ticks();
  const Ref<GameObject> root = GameObject::Create("Lists");
  root->EnsureRectTransform();
  const Ref<AccountListsPanel> panel = root->AddComponent<AccountListsPanel>();
  panel->RowContainer = GameObject::Create("Rows");
  panel->RowContainer->EnsureRectTransform();
  panel->RowContainer->transform()->SetParent(root->transform(), false);
  panel->Now = [now] { return now; };
  engine.Step(1.0 / 60);

  AccountRequestLists requests;
  std::vector<AccountNotice> notices;
  std::vector<AccountCampaign> campaigns;
  const int64_t hour = 3600 * base::DateTime::TicksPerSecond;
  for (int32_t i = 0; i < 100; ++i) {
    AccountRequest r{i, {{0, "me", i % 3 == 0, false}, {i + 1000, "other", false, i % 7 == 0}}, {}};
    (i % 2 == 0 ? requests.first : requests.second).push_back(r);
    AccountNotice n{1000 + i, i % 2 == 0, i % 3 == 0, now - (i % 10) * base::DateTime::TicksPerDay,
                    "",       i % 4,      {}};
    n.entry.id = n.id;
    n.entry.kind = i % 4;
    n.entry.finished = i % 5 == 0;
    n.entry.endTicks = i % 10 == 0 ? base::DateTime::MaxTicks : now + (1 + i % 48) * hour;
    n.entry.participants = {{0, 1, 500, false, "", ""}, {3000 + i, 2, 0, i % 3 == 0, "other", ""}};
    notices.push_back(n);
    AccountCampaign c;
    c.id = 2000 + i;
    c.time = now - (i % 9) * base::DateTime::TicksPerDay;
    c.round = 1 + i % 12;
    c.finished = i % 5 == 0;
    c.members = {{0, i % 4, i % 6, 0}};
    c.entry.id = c.id;
    c.entry.kind = i % 4;
    c.entry.count = i % 6;
    c.entry.amount = i * 100 - 3000;
    c.entry.endTicks = i % 10 == 0 ? base::DateTime::MaxTicks : now + (1 + i % 48) * hour;
    OnlineCampaignParticipant me;
    me.userId = 0;
    OnlineCampaignParticipant other;
    other.userId = 3000 + i;
    other.name = "other";
    c.entry.participants = {me, other};
    campaigns.push_back(c);
  }
  for (auto _ : state) {
    panel->OnRequests(requests);
    panel->OnNotices(notices);
    for (const AccountCampaign& c : campaigns) panel->AddCampaignRow(c, 10, "stage");
    panel->ReorderAndCount();
    benchmark::DoNotOptimize(panel->Rows.data());
    state.PauseTiming();
    if (reuseRows) {
      // The rows leave as the next refresh removes them, kept for its fill.
      panel->ClearRows();
    } else {
      for (const auto& ref : panel->Rows) {
        if (ref.row) GameObject::Destroy(ref.row->gameObject());
      }
      panel->Rows.clear();
    }
    engine.Step(1.0 / 60);
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(user, ec);
}
void BM_AccountListsFillAndOrder300(benchmark::State& state) { AccountListsFill300(state, true); }
BENCHMARK(BM_AccountListsFillAndOrder300)->Unit(benchmark::kMicrosecond);

void BM_AccountListsFirstFill300(benchmark::State& state) { AccountListsFill300(state, false); }
BENCHMARK(BM_AccountListsFirstFill300)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace account_lists_bench
