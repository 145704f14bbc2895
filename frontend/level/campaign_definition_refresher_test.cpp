// The campaign definition refresher: a focus regained in an online campaign's level takes a
// changed definition of the current slot, and only that.
#include "frontend/level/campaign_definition_refresher.h"

#include <thread>

#include "frontend/app/campaign_session.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using ::testing_support::ScriptedReply;
using P = OnlineServiceProtocol;

// Holds the slot and the definition in plain public members, so a test can switch the slot
// mid-request and read what SetDefinition wrote; the other overrides are inert.
class FakeSession final : public CampaignSession {
 public:
  int32_t slot = 5;
  std::string definition = "old";
  int32_t CurrentSlot() const override { return slot; }
  std::string Definition() const override { return definition; }
  void SetDefinition(std::string d) override { definition = std::move(d); }
  int32_t SelectedValue() const override { return 0; }
  nlohmann::json StoredState() const override { return {}; }
  std::vector<CampaignSlotEntry> SlotEntries() const override { return {}; }
  Promise<> StartGame(int32_t, std::string, int32_t, nlohmann::json) override {
    return Promise<>::Resolved();
  }
  Promise<> CreateLevelResult(int32_t, const std::vector<simulation::RecordedCommand>&, bool,
                              std::string) override {
    return Promise<>::Resolved();
  }
  std::string GetNameOf(int32_t) override { return {}; }
  void ResetCampaignView() override {}
};

class CampaignDefinitionRefresherTest : public CanvasTest {
 protected:
  void SetUp() override {
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->SecondBaseUrl = server.BaseUrl();
    StepFrames(1);
    service->User().Token = "signed-in";
    CampaignSession::Install(session);
    SceneLoader::State().IsCampaignGame = true;
    SceneLoader::State().IsCampaignMode = true;
    refresher = GameObject::Create("Level")->AddComponent<CampaignDefinitionRefresher>();
    // The answer holds a text other than "old" and is delayed, which keeps the request open while
    // a test changes the slot. Only slot 5 gets a scripted reply.
    server.SetReply("GET", std::string(P::kByIdQuietPrefix) + "5",
                    ScriptedReply::Status(200, R"({"definition":"new"})").Delay(0.1));
  }
  // Takes the fake out again, so the installed session does not carry over into the next test.
  void TearDown() override { CampaignSession::Install(nullptr); }
  // Steps frames until the service has no open request, which holds at once when none was sent;
  // the assertions after it see the state the reply left.
  void Settle() {
    StepUntilWithin([&] { return service->RequestCount() == 0; });
    StepFrames(2);
  }

  OnlineServiceServer server;
  Ref<OnlineService> service;
  std::shared_ptr<FakeSession> session = std::make_shared<FakeSession>();
  Ref<CampaignDefinitionRefresher> refresher;
};

TEST_F(CampaignDefinitionRefresherTest, AFocusInACampaignLevelTakesTheChangedDefinition) {
  // Losing focus stops at the first check of Refresh, so the server sees no request at all.
  refresher->Refresh(false).ThenOrReport();
  Settle();
  EXPECT_TRUE(server.Requests().empty());
  refresher->Refresh(true).ThenOrReport();
  Settle();
  EXPECT_EQ(session->definition, "new");
}

TEST_F(CampaignDefinitionRefresherTest, AReplyForASlotNoLongerCurrentIsDropped) {
  refresher->Refresh(true).ThenOrReport();
  // Refresh captured slot 5; with 6 current when the reply arrives, the callback returns before it
  // reads the definition.
  session->slot = 6;
  Settle();
  EXPECT_EQ(session->definition, "old");
  // IsCampaignGame stays true, so this shows that the mode check alone stops the second call: the
  // count stays at the one request of the first half.
  SceneLoader::State().IsCampaignMode = false;
  refresher->Refresh(true).ThenOrReport();
  Settle();
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace frontend
