#pragma once

// Tests only: a new game of the short sample campaign on its campaign screen, as the player
// reaches it from the menu.
//
//   class ShopTest : public ShortCampaignFixture {};
//   TEST_F(ShopTest, ...) { CampaignUI& screen = OpenShortCampaignScreen(); ... }
//
// StartGame and OpenScreen are its two halves, for a test that does something in between.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/level_fixture/level_fixture.h"

namespace frontend {

// How a test reaches the campaign screen.
struct ScreenLaunch {
  bool Online = false;      // as an online campaign game's screen (its controller online)
  bool AfterLevel = false;  // back from a level of the round, with the round's news
};

class ShortCampaignFixture : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    CopyData("levels/small.json");
    platform::engine::SceneManager::RegisterScene(SceneLoader::kCampaignScene, BuildCampaignScene);
    // The game's one event system, kept across scenes as the game keeps it.
    platform::engine::Object::DontDestroyOnLoad(platform::engine::Ref<platform::engine::Object>(
        platform::engine::CanvasFixture::MakeEventSystem()->gameObject()));
  }

  static std::shared_ptr<const simulation::CampaignDefinition> ShortDefinition() {
    return std::make_shared<const simulation::CampaignDefinition>(
        simulation::ReadCampaignDefinitionJson(SourceData("campaigns/short.json")));
  }

  // A new game (of the short campaign, or of `definition`); `prepare` changes its campaign before
  // the screen opens.
  void StartGame(const std::function<void(simulation::Campaign&)>& prepare = nullptr,
                 std::shared_ptr<const simulation::CampaignDefinition> definition = nullptr) {
    GameSession::StartNewGame(definition ? std::move(definition) : ShortDefinition(), 7,
                              std::string());
    if (prepare) prepare(*GameSession::Campaign());
  }

  // The running game's campaign screen, opened as from the menu, its first two frames run.
  CampaignUI& OpenScreen(ScreenLaunch launch = {}) {
    SceneLoader::LaunchDefaultCampaign();
    if (launch.Online) {
      SceneLoader::State().IsCampaignMode = false;
      SceneLoader::State().IsCampaignGame = true;
    }
    StepUntilScene(SceneLoader::kCampaignScene);
    if (launch.AfterLevel) SceneLoader::State().CampaignLevelEnded = true;
    StepFrames(2);
    CampaignUI* screen = CampaignUI::Instance();
    if (screen == nullptr) throw std::logic_error("no campaign screen");
    return *screen;
  }

  // A new game of the short campaign on its screen; `prepare` changes the campaign first.
  CampaignUI& OpenShortCampaignScreen(
      const std::function<void(simulation::Campaign&)>& prepare = nullptr,
      ScreenLaunch launch = {}) {
    StartGame(prepare);
    return OpenScreen(launch);
  }

  // Answers the shown hints (their bubble's button) until none is left, or the frames run out.
  void AnswerHints(CampaignUI& screen, int frames = 2000) {
    for (int i = 0; i < frames; ++i) {
      if (screen.hintQueue->IsShown()) screen.hintQueue->Dismiss();
      StepFrames(1);
      if (!screen.hintQueue->HasItems() && !screen.hintQueue->HasTarget()) return;
    }
  }

  // The screen's panel of that kind as its class.
  template <class P>
  P& PanelOf(CampaignPanel::Kind kind) {
    auto* panel = dynamic_cast<P*>(CampaignUI::Instance()->Panel(kind));
    if (panel == nullptr) throw std::logic_error("no panel of kind " + CampaignPanel::KindId(kind));
    return *panel;
  }

  simulation::Campaign& Campaign() { return *GameSession::Campaign(); }
};

}  // namespace frontend
