// The campaign screen of an online campaign game. A refresh tick's apply: the campaign state
// (a reply of about 100 kB: 8 members, 200 entry owners; 60 level records held) stored, the
// other participants updated from it with the screen's 8 member rows filled again, and the
// online controller's majority check. The request is not measured; the reply's read (JSON text
// to record) is measured apart, with the apply, in BM_OnlineCampaignReadAndApply. And one frame
// of that screen with a level state held, so that the 7 other members' level markers read it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_campaign_records.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/online_campaign_controller.h"
#include "frontend/campaign/participant_marker.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/scene_manager.h"
#include "testing/source_tree/source_tree.h"

namespace online_campaign_screen_bench {

namespace {

using J = frontend::OnlineServiceProtocol::CampaignJson;
using frontend::SceneLoader;

// User id of the local player. The members have the ids kPlayer + i, here 100 to 107, so the
// player is member 0 and seven others remain.
constexpr int32_t kPlayer = 100;

// Builds the reply as compact JSON text. A braced list of pairs that each start with a string
// becomes an object in nlohmann::json, while the member, round and entry lists are made with
// array() so that they stay arrays.
std::string StateText() {
  nlohmann::json state = {
      {J::kId, 3}, {J::kRound, 2}, {J::kFinalValue, 20}, {J::kPlayerMoney, 5000}};
  nlohmann::json members = nlohmann::json::array();
  for (int32_t i = 0; i < 8; ++i) {
    nlohmann::json rounds = nlohmann::json::array();
    // These numbers give the reply most of its size: 0 to 2299 take 8,090 digits and 2,299 commas,
    // about 10.4 kB a member and 83 kB for all eight.
    for (int32_t r = 0; r < 2300; ++r) rounds.push_back(r);
    members.push_back({{J::kUserId, kPlayer + i},
                       {J::kSlotPosition, i},
                       {J::kSeated, false},
                       {J::kShare, 5 + i},
                       {J::kName, "member number " + std::to_string(i)},
                       {J::kRounds, rounds}});
  }
  state[J::kMembers] = members;
  nlohmann::json entries = nlohmann::json::array();
  for (int32_t e = 0; e < 200; ++e) {
    // Owners cycle through the eight slots, so each has 25 entries. Owner and index together
    // repeat every 24 entries: e = 0 and e = 24 both give owner 0, index 0, and differ in sequence
    // and value. Every third entry is released, 67 in all.
    entries.push_back({{J::kOwner, e % 8},
                       {J::kEntryIndex, e % 6},
                       {J::kSequence, e},
                       {J::kValue, e * 10},
                       {J::kReleased, e % 3 == 0}});
  }
  state[J::kEntryStates] = entries;
  return state.dump();
}

// Apply stores a record parsed beforehand, ReadAndApply parses the text again in each iteration,
// and Frame times engine steps instead of the refresh.
enum class Measured { Apply, ReadAndApply, Frame };

// The three benchmarks share this set-up and part only at the loops. The session, the manager's
// records and the scene flags are filled in before Boot, so that the screen comes up on a complete
// online campaign.
void Run(benchmark::State& state, Measured measured) {
  const auto user = std::filesystem::temp_directory_path() / "deposits-online-screen-bench";
  platform::engine::EngineConfig config;
  config.dataRoot = ::testing_support::SourcePath("data");
  config.userRoot = user;
  platform::engine::Engine engine(config);
  frontend::RegisterPopupPrefabs();
  platform::engine::SceneManager::RegisterScene(SceneLoader::kCampaignScene,
                                                frontend::BuildCampaignScene);
  const auto definition = frontend::GameSession::FindDefinition("Short campaign");
  if (!definition) {
    state.SkipWithError("the short campaign is not in data/campaigns");
    return;
  }
  frontend::GameSession::StartNewGame(definition, 7, "");
  simulation::Campaign& campaign = *frontend::GameSession::Campaign();
  // Tops the campaign up to eight participants, counting on from those the definition created, to
  // match the eight members of the reply and the eight rows checked below.
  for (auto i = static_cast<int32_t>(campaign.Participants.size()); i < 8; ++i) {
    campaign.Participants.push_back(
        std::make_unique<simulation::Participant>("Rival" + std::to_string(i)));
  }
  // The frame is of a later round: in the first round the rows wait for the player's level.
  if (measured == Measured::Frame) campaign.Round = 2;
  frontend::OnlineService::Instance()->User().UserId = kPlayer;
  const platform::engine::Ref<frontend::CampaignManager> manager =
      frontend::CampaignManager::Instance();
  // The same number as the id that StateText gives the campaign.
  manager->SetCurrentSlot(3);
  for (int32_t i = 0; i < 8; ++i) manager->CacheName(kPlayer + i, "name " + std::to_string(i));
  for (int32_t k = 1; k <= 60; ++k) {
    frontend::OnlineLevelRecord record;
    record.LevelNumber = k;
    // The user id and the slot both come from k % 8, so they agree with the members in StateText:
    // k = 9 gives user 101 in slot 1, and k = 8 gives the player, 100 in slot 0.
    record.Result = {k, kPlayer + k % 8, k % 8, 1000 * k, "item" + std::to_string(k)};
    manager->MutableLevelRecords().push_back(record);
  }
  const std::string text = StateText();
  manager->StoreCampaignState(frontend::OnlineCampaignState::FromJson(nlohmann::json::parse(text)));
  SceneLoader::State().IsCampaignMode = false;
  SceneLoader::State().IsCampaignGame = true;
  engine.Boot(SceneLoader::kCampaignScene);
  engine.Step(1.0 / 60);
  frontend::CampaignUI* screen = frontend::CampaignUI::Instance();
  // The null test has to come first, as the other two read through the pointer. The apply loop
  // later uses OnlineController() without testing it again, so it relies on this check.
  if (screen == nullptr || screen->rows.size() != 8 || screen->OnlineController() == nullptr) {
    state.SkipWithError("the online campaign screen has not eight rows");
    return;
  }
  // Polling is stopped so that no refresh of its own replaces the stored states or adds to the
  // timing; from here on the states change only through the calls below.
  manager->StopCampaignPolling();
  manager->StopLevelStatePolling();
  if (measured == Measured::Frame) {
    frontend::OnlineLevelState level;
    for (int32_t i = 0; i < 8; ++i) {
      // The fifth value alternates between 2 and 1, and the seventh is 1 for members 0, 3 and 6,
      // so the markers do not all read the same state.
      level.Members.push_back({kPlayer + i, i, 2, 2, 2 - i % 2, 2, i % 3 == 0 ? 1 : 0, 10 * i});
    }
    manager->StoreLevelState(level);
    // The refresh tick fills the member rows, which shows their markers.
    manager->UpdateOtherParticipants(campaign);
    // Counts the rows whose marker is present, active and enabled. The conditional covers the
    // whole && chain, so a row or marker that is null adds 0.
    const auto shownMarkers = [screen] {
      int32_t shown = 0;
      for (const auto& [participant, row] : screen->rows) {
        shown += row && row->levelMarker && row->levelMarker->isActiveAndEnabled() ? 1 : 0;
      }
      return shown;
    };
    // The round's hints answered, the rows show.
    for (int i = 0; i < 600 && shownMarkers() < 7; ++i) {
      // A shown hint is dismissed before each step. The loop ends as soon as seven markers show,
      // or after 600 steps, which is ten seconds of game time.
      if (screen->hintQueue->IsShown()) screen->hintQueue->Dismiss();
      engine.Step(1.0 / 60);
    }
    // Seven is the eight participants less the player. With fewer markers the frame would be
    // cheaper than the one to be measured, so the run is given up with the count in its message.
    if (shownMarkers() != 7) {
      const std::string why = "shown markers: " + std::to_string(shownMarkers());
      state.SkipWithError(why.c_str());
      return;
    }
    for (auto _ : state) engine.Step(1.0 / 60);
  } else {
    // Parsed once outside the timing, for Apply to use in every iteration.
    const frontend::OnlineCampaignState parsed =
        frontend::OnlineCampaignState::FromJson(nlohmann::json::parse(text));
    for (auto _ : state) {
      // The conditional yields a temporary, so Apply copies the parsed record each time and that
      // copy is part of its measured time. The store comes first because the update below works
      // from the stored state.
      manager->StoreCampaignState(
          measured == Measured::ReadAndApply
              ? frontend::OnlineCampaignState::FromJson(nlohmann::json::parse(text))
              : parsed);
      manager->UpdateOtherParticipants(campaign);
      screen->OnlineController()->CheckMajorityWarning();
    }
  }
  // The size of the reply is reported only where a refresh was timed.
  if (measured != Measured::Frame) state.counters["bytes"] = static_cast<double>(text.size());
  std::error_code ec;
  std::filesystem::remove_all(user, ec);
}
void BM_OnlineCampaignRefreshApply(benchmark::State& state) { Run(state, Measured::Apply); }
BENCHMARK(BM_OnlineCampaignRefreshApply)->Unit(benchmark::kMicrosecond);

void BM_OnlineCampaignReadAndApply(benchmark::State& state) { Run(state, Measured::ReadAndApply); }
BENCHMARK(BM_OnlineCampaignReadAndApply)->Unit(benchmark::kMicrosecond);

void BM_OnlineCampaignScreenFrame(benchmark::State& state) { Run(state, Measured::Frame); }
BENCHMARK(BM_OnlineCampaignScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace online_campaign_screen_bench
