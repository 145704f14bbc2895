#pragma once

// Tests only: an engine with the game's scenes registered (the loading scene built by
// BuildLoadingScene, the others empty), the popups' prefabs, the sample campaign definitions and
// the scene texts in the resources folder, and a campaign session that records what it is asked.
//
//   class LaunchTest : public LaunchFixture {};
//   TEST_F(LaunchTest, Something) {
//     SceneLoader::LaunchGame();
//     StepUntilScene(SceneLoader::kGameScene);
//   }

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/app/app_bootstrap.h"
#include "frontend/app/campaign_session.h"
#include "frontend/app/loading_screen.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/counter_record.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/core/save_profile.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/scene_manager.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {

// Records the campaign manager's calls.
class RecordingCampaignSession final : public CampaignSession {
 public:
  int32_t slot = kNoSlot;
  std::vector<CampaignSlotEntry> entries;
  std::vector<int32_t> startedSlots;
  std::vector<int32_t> resultProfits;
  std::string nameOfOwner = "Owner";
  int32_t viewResets = 0;

  int32_t CurrentSlot() const override { return slot; }
  std::string Definition() const override { return "definition"; }
  void SetDefinition(std::string) override {}
  int32_t SelectedValue() const override { return 3; }
  nlohmann::json StoredState() const override { return nlohmann::json::object(); }
  std::vector<CampaignSlotEntry> SlotEntries() const override { return entries; }
  Promise<> StartGame(int32_t s, std::string, int32_t, nlohmann::json) override {
    startedSlots.push_back(s);
    return Promise<>::Resolved();
  }
  Promise<> CreateLevelResult(int32_t profit, const std::vector<simulation::RecordedCommand>&, bool,
                              std::string) override {
    resultProfits.push_back(profit);
    return Promise<>::Resolved();
  }
  std::string GetNameOf(int32_t) override { return nameOfOwner; }
  void ResetCampaignView() override { ++viewResets; }
};

class LaunchFixture : public platform::engine::EngineFixture {
 protected:
  void SetUp() override {
    AppBootstrap::InstallSaveStore();
    // The profile and counters the game loads as it starts are kept for the whole process: each
    // test starts from a fresh install's (no achievement unlocked yet, no records).
    SaveProfile::SetCurrent(SaveProfile());
    CounterRecord::SetCurrent(CounterRecord());
    CopyData("campaigns/short.json");
    CopyData("campaigns/challenge.json");
    CopyData("Build/BuildConfig.asset.json");
    CopyData("Scenes/platform_texts.asset.json");
    RegisterScenes();
    engine().Boot(SceneLoader::kTitleScene);
    StepFrames(1);
  }

  void RegisterScenes() {
    using platform::engine::SceneManager;
    RegisterPopupPrefabs();
    SceneManager::RegisterScene(SceneLoader::kTitleScene, [](platform::engine::Scene&) {});
    SceneManager::RegisterScene(SceneLoader::kLoadingScene, BuildLoadingScene);
    for (const char* name : {SceneLoader::kMenuScene, SceneLoader::kGameScene,
                             SceneLoader::kCampaignScene, SceneLoader::kLevelEndScene}) {
      SceneManager::RegisterScene(name, [](platform::engine::Scene&) {});
    }
    // Scene changes go on without a tap.
    PrefsHelper::TrySetInt(LoadingScreen::kAutoContinuePreference, 1);
  }

  // A file of the source tree's data folder, copied into the test's resources folder.
  void CopyData(const std::string& relativePath) {
    WriteData(relativePath, SourceData(relativePath));
  }
  static std::string SourceData(const std::string& relativePath) {
    std::ifstream in(::testing_support::SourcePath(std::filesystem::path("data") / relativePath),
                     std::ios::binary);
    EXPECT_TRUE(in) << relativePath;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  std::string ActiveScene() const {
    return platform::engine::SceneManager::GetActiveScene().name();
  }
  // Bounded by real time, as StepUntil is, not by a count of frames: a scene change that waits
  // on a request to a local server (and its retries) takes more frames on a loaded machine.
  void StepUntilScene(const std::string& name) {
    EngineFixture::StepUntilScene(name);
    ASSERT_EQ(ActiveScene(), name);
  }

  std::shared_ptr<RecordingCampaignSession> InstallCampaignSession() {
    auto session = std::make_shared<RecordingCampaignSession>();
    CampaignSession::Install(session);
    return session;
  }
};

}  // namespace frontend
