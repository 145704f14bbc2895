#pragma once

// Tests only: the short campaign as an online campaign game over the scripted online campaign
// on the local test server. The service and the campaign manager point at the server, the
// player is the given user in the given slot, and the screen opens with the manager's own polls
// stopped, so that only the test ticks.
//
//   class BidTest : public OnlineCampaignFixture {
//    protected:
//     BidTest() : OnlineCampaignFixture(/*slot=*/23, /*user=*/7) {}
//   };
//   TEST_F(BidTest, ...) { Hold(state, level); CampaignUI& screen = OpenOnlineScreen(); ... }

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_campaign_records.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/campaign/campaign_intro_controller.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/core/wait_timer_updater.h"
#include "platform/engine/core/object.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"
#include "testing/online_service_server/online_campaign_script.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {

class OnlineCampaignFixture : public ShortCampaignFixture {
 protected:
  OnlineCampaignFixture(int32_t slot, int32_t user)
      : script{server, slot}, slot_(slot), user_(user) {}

  void SetUp() override {
    ShortCampaignFixture::SetUp();
    CampaignIntroController::ResetWalkthroughDone();
    WaitTimerUpdater::Install();
    HttpClient::SetPlainHttpAllowed(true);
    const platform::engine::Ref<OnlineService> service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->SecondBaseUrl = server.BaseUrl() + "/b";
    service->User().UserId = user_;
    script.Install();
    manager = CampaignManager::Instance();
    manager->SetCurrentSlot(slot_);
    manager->SetBasePath(script.BasePath());
  }
  void TearDown() override {
    WaitTimer::SetDefaultScheduler(nullptr);
    ShortCampaignFixture::TearDown();
  }

  // The states as the manager would have fetched them, and the service's copy of them.
  void Hold(nlohmann::json state, const nlohmann::json& level) {
    state[OnlineServiceProtocol::CampaignJson::kId] = slot_;
    script.SetState(state);
    script.SetLevelState(level);
    manager->StoreCampaignState(OnlineCampaignState::FromJson(state));
    manager->StoreLevelState(OnlineLevelState::FromJson(level));
  }

  // The campaign screen of an online game over a new game of the short campaign; `prepare`
  // changes the campaign first.
  CampaignUI& OpenOnlineScreen(const std::function<void(simulation::Campaign&)>& prepare = nullptr,
                               bool afterLevel = false) {
    CampaignUI& screen =
        OpenShortCampaignScreen(prepare, {.Online = true, .AfterLevel = afterLevel});
    manager->StopCampaignPolling();
    manager->StopLevelStatePolling();
    if (screen.OnlineController() == nullptr) throw std::logic_error("no online campaign screen");
    return screen;
  }

  testing_support::OnlineServiceServer server;
  testing_support::OnlineCampaignScript script;
  platform::engine::Ref<CampaignManager> manager;

 private:
  int32_t slot_;
  int32_t user_;
};

}  // namespace frontend
