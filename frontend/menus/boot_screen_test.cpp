// The start screen's sequence against the local online service: one table of first and later
// boots, domestic and overseas, and the version replies.

#include "frontend/menus/boot_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/play_time_limit.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/main_thread_dispatcher.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_editor.h"
#include "frontend/core/quorvel_sdk_receiver.h"
#include "frontend/menus/boot_scene.h"
#include "frontend/menus/quit_flow.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/ui/tmp_text.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::SceneManager;
using ::testing_support::ScriptedReply;

// A domestic SDK that records the actions it is asked to start.
class RecordingSdk final : public QuorvelSdkEditor {
 public:
  explicit RecordingSdk(std::vector<std::string>* started) : started_(started) {}
  void Start(const std::string& action, const std::string&, const std::string&) override {
    started_->push_back(action);
  }

 private:
  std::vector<std::string>* started_;
};

// The SDK of a player outside the domestic region.
class OverseasSdk final : public QuorvelSdkEditor {
 public:
  std::string GetDeviceValue(SdkDeviceKey key) override {
    if (key == SdkDeviceKey::channelType) return "2001";
    return QuorvelSdkEditor::GetDeviceValue(key);
  }
};

// A game flavour whose quit request is confirmed first.
class QuitConfirmingSdk final : public QuorvelSdkEditor {
 public:
  std::string GetDeviceValue(SdkDeviceKey key) override {
    if (key == SdkDeviceKey::QUORVEL_GAME) return std::string(QuitFlow::kConfirmingGame);
    return QuorvelSdkEditor::GetDeviceValue(key);
  }
};

enum class Reply { Ok, Failed, UpdateRequired, DataOutdated };

class BootScreenTest : public platform::engine::EngineFixture {
 protected:
  ~BootScreenTest() override {
    QuorvelSdkBase::SetVariantFactory(nullptr);
    HttpClient::SetPlainHttpAllowed(false);
  }

  // Boots the start scene of a player in the region, against a service with the reply.
  void Boot(bool overseas, Reply reply, bool firstBoot = true, bool signedIn = false,
            bool developer = false) {
    if (overseas) {
      QuorvelSdkBase::SetVariantFactory([] { return std::make_unique<OverseasSdk>(); });
    }
    WriteData("Build/BuildConfig.asset.json",
              std::string(R"({"BuildNumber": 1, "DataVersion": 1, "DeveloperBuild": )") +
                  (developer ? "true" : "false") + "}");
    switch (reply) {
      case Reply::Ok:
        server.SetVersion(1, 1);
        break;
      case Reply::Failed:
        server.SetReply("GET", InfoPath(), ScriptedReply::Dropped());
        break;
      case Reply::UpdateRequired:
        server.SetVersion(2, 1);
        break;
      case Reply::DataOutdated:
        server.SetVersion(1, 2);
        break;
    }
    UseTestLanguage(texts);
    RegisterPopupPrefabs();
    SceneManager::RegisterScene(SceneLoader::kTitleScene, BuildBootScene);
    SceneManager::RegisterScene(SceneLoader::kLoadingScene, [](platform::engine::Scene&) {});
    SceneManager::RegisterScene(SceneLoader::kMenuScene, [](platform::engine::Scene&) {});
    HttpClient::SetPlainHttpAllowed(true);
    OnlineService::Instance()->BaseUrl = server.BaseUrl();
    SceneLoader::State().IsFirstBoot = firstBoot;
    if (signedIn) {
      OnlineService::Instance()->User().Token = "signed-in";
      LoginResult login;
      login.userId = "u-1";
      QuorvelSdkBase::Instance().SetLoginResult(login);
    }
    // As the SDK's located message does: the region code, then located.
    QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
    sdk.SetRegionCode(sdk.GetDeviceValue(SdkDeviceKey::channelType));
    QuorvelSdkReceiver::SetLocated(true);
    engine().Boot(SceneLoader::kTitleScene);
    // As the game has it: the SDK's login outcome reaches the screen through the dispatcher.
    if (!Object::FindObjectOfType<MainThreadDispatcher>()) {
      platform::engine::GameObject::Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
    }
    StepFrames(1);
    screen = Object::FindObjectOfType<BootScreen>();
    ASSERT_TRUE(screen);
    StepUntil([this] { return screen->sequenceEnded(); });
    StepFrames(2);
  }

  static std::string InfoPath() {
    return std::string(OnlineServiceProtocol::kServerInfoPath) + "ios";
  }
  // The message of every open popup, oldest first.
  static std::vector<std::string> Popups() {
    std::vector<std::string> messages;
    for (const Ref<GlobalPopup>& popup : Object::FindObjectsOfType<GlobalPopup>()) {
      messages.push_back(popup->PlainBodyText->gameObject()->activeSelf()
                             ? popup->PlainBodyText->text()
                             : popup->BodyText->text());
    }
    return messages;
  }
  static void PressEveryOk() {
    for (const Ref<GlobalPopup>& popup : Object::FindObjectsOfType<GlobalPopup>()) {
      popup->FirstButton->onClick.Invoke();
    }
  }
  bool StartButtonShown() const { return screen->loginButton->activeSelf(); }
  bool InMenu() {
    StepFrames(3);
    return SceneManager::GetActiveScene().name() == SceneLoader::kMenuScene;
  }

  ::testing_support::OnlineServiceServer server;
  Ref<BootScreen> screen;
  // The language's texts (none: every text shows as its key).
  std::vector<std::pair<std::string, std::string>> texts;
};

std::string Missing(std::string_view key) { return "#" + std::string(key); }

struct Row {
  const char* name;
  bool firstBoot;
  bool overseas;
  Reply reply;
  std::vector<std::string> popups;
  bool startButton;
  // After every popup's OK (none pressed when one of them quits).
  bool menuAfterOk;
};

class BootTable : public BootScreenTest, public ::testing::WithParamInterface<Row> {};

TEST_P(BootTable, PopupsStartButtonAndMenu) {
  const Row& row = GetParam();
  Boot(row.overseas, row.reply, row.firstBoot);
  EXPECT_EQ(Popups(), row.popups);
  EXPECT_EQ(StartButtonShown(), row.startButton);
  EXPECT_FALSE(InMenu());
  // A failed request is tried again by the HTTP client.
  EXPECT_EQ(server.RequestsTo(InfoPath()).empty(), !row.firstBoot);
  if (row.menuAfterOk) {
    PressEveryOk();
    EXPECT_TRUE(InMenu());
  }
}

const std::string kNotice = Missing(BootScreen::kNoticeKey);
const std::string kUpdate = Missing(BootScreen::kUpdateKey);
const std::string kOffline = Missing(BootScreen::kOfflineKey);

INSTANTIATE_TEST_SUITE_P(
    StartUp, BootTable,
    ::testing::Values(
        Row{"domestic_ok", true, false, Reply::Ok, {}, true, false},
        Row{"domestic_failed", true, false, Reply::Failed, {kOffline}, true, true},
        Row{"domestic_update_required", true, false, Reply::UpdateRequired, {}, true, false},
        Row{"domestic_data_outdated", true, false, Reply::DataOutdated, {}, true, false},
        Row{"overseas_ok", true, true, Reply::Ok, {kNotice}, true, false},
        Row{"overseas_failed", true, true, Reply::Failed, {kOffline}, true, true},
        Row{"overseas_update_required", true, true, Reply::UpdateRequired, {kUpdate}, false, false},
        Row{"overseas_data_outdated", true, true, Reply::DataOutdated, {kUpdate}, true, false},
        Row{"domestic_later_boot", false, false, Reply::Ok, {}, true, false},
        Row{"overseas_later_boot", false, true, Reply::Failed, {}, true, false}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST_F(BootScreenTest, TheOverseasNoticeIsShownOncePerInstall) {
  Boot(true, Reply::Ok);
  EXPECT_EQ(Popups(), std::vector<std::string>{kNotice});
  EXPECT_TRUE(platform::engine::PlayerPrefs::HasKey(std::string(BootScreen::kNoticeShownKey)));
  RestartEngine();
  Boot(true, Reply::Ok);
  EXPECT_TRUE(Popups().empty());
  EXPECT_TRUE(StartButtonShown());
}

TEST_F(BootScreenTest, SignedInTheStartButtonEntersTheMenuAfterTheProfileCompare) {
  Boot(false, Reply::Ok, true, true);
  EXPECT_EQ(server.RequestsTo(OnlineServiceProtocol::kProfilePath).size(), 1u);
  ASSERT_TRUE(StartButtonShown());
  screen->OnStartClicked();
  EXPECT_TRUE(InMenu());
}

// Back at the start screen without a game service (as after the account button offline), Start
// never leaves the player with nothing: at home it goes on offline, abroad it says why and stays.
TEST_F(BootScreenTest, AFailedSignInFromStartGoesOnOfflineAtHomeAndSaysWhyAbroad) {
  for (const bool overseas : {false, true}) {
    SCOPED_TRACE(overseas ? "overseas" : "domestic");
    if (overseas) RestartEngine();
    Boot(overseas, Reply::Ok, false);
    server.SetReply("POST", std::string(OnlineServiceProtocol::kSdkCallbackPath),
                    ScriptedReply::Dropped());
    ASSERT_TRUE(StartButtonShown());
    screen->OnStartClicked();
    StepUntil([] { return !Object::FindObjectsOfType<GlobalPopup>().empty(); });
    EXPECT_EQ(Popups(),
              std::vector<std::string>{overseas ? Missing(BootScreen::kLoginFailedKey) : kOffline});
    EXPECT_TRUE(StartButtonShown());
    PressEveryOk();
    EXPECT_EQ(InMenu(), !overseas);
  }
}

TEST_F(BootScreenTest, TheServerChoiceIsForDeveloperBuildsAndHttpsOnly) {
  Boot(false, Reply::Ok);
  screen->serverOptions = {"Staging | staging.example.com", "Plain|http://plain.example.com",
                           "no bar"};
  EXPECT_EQ(screen->GetServerAddress(0), "https://staging.example.com");
  EXPECT_EQ(screen->GetServerName(0), "Staging");
  EXPECT_EQ(screen->GetServerAddress(2), "");
  // Not a developer build: nothing is chosen.
  EXPECT_FALSE(screen->SelectServer("https://staging.example.com"));
  EXPECT_EQ(OnlineService::Instance()->BaseUrl, server.BaseUrl());

  RestartEngine();
  Boot(false, Reply::Ok, true, false, true);
  EXPECT_FALSE(screen->SelectServer("http://plain.example.com"));
  // A loopback port where nothing listens: the check the choice starts fails at once.
  const std::string chosen = "https://127.0.0.1:1";
  EXPECT_TRUE(screen->SelectServer(chosen));
  EXPECT_EQ(OnlineService::Instance()->BaseUrl, chosen);
  EXPECT_TRUE(screen->HasServerOption(chosen));
}

TEST_F(BootScreenTest, OnlyTheAgreementsTwoLinksStartTheirSdkActionAndOnlyWhileItIsShown) {
  std::vector<std::string> started;
  QuorvelSdkBase::SetVariantFactory(
      [&started] { return std::make_unique<RecordingSdk>(&started); });
  Boot(false, Reply::Ok);
  screen->agreementText->SetActive(true);
  for (int index : {-1, 0, 1, 2}) screen->OnAgreementLink(index);
  EXPECT_EQ(started, (std::vector<std::string>{std::string(BootScreen::kAgreementActions[0]),
                                               std::string(BootScreen::kAgreementActions[1])}));
  screen->agreementText->SetActive(false);
  screen->OnAgreementLink(0);
  EXPECT_EQ(started.size(), 2u);
}

// Abroad the agreement line shows with its two links: a click on a link's words starts that
// link's SDK action, a click on the words beside them starts nothing.
TEST_F(BootScreenTest, AClickOnAnAgreementLinkStartsItsSdkActionAndBesideItNothing) {
  std::vector<std::string> started;
  QuorvelSdkBase::SetVariantFactory([&started] {
    class OverseasRecordingSdk final : public QuorvelSdkEditor {
     public:
      explicit OverseasRecordingSdk(std::vector<std::string>* s) : started_(s) {}
      std::string GetDeviceValue(SdkDeviceKey key) override {
        if (key == SdkDeviceKey::channelType) return "2001";
        return QuorvelSdkEditor::GetDeviceValue(key);
      }
      void Start(const std::string& action, const std::string&, const std::string&) override {
        started_->push_back(action);
      }

     private:
      std::vector<std::string>* started_;
    };
    return std::make_unique<OverseasRecordingSdk>(&started);
  });
  texts = {{std::string(BootScreen::kAgreementKey),
            R"(I accept <link="a">the terms</link> and <link="b">the policy</link>)"}};
  // The first boot shows the parts once its checks have run (the SDK above is the overseas one).
  Boot(false, Reply::Ok);
  ASSERT_TRUE(screen->agreementText->activeInHierarchy());
  const Ref<platform::engine::TMP_Text> label = screen->agreementLabel;
  // A point on the text's line for each link, found along the line; and one on "I accept".
  const auto pointOf = [&](int32_t link) {
    const platform::engine::Rect rect = label->rectTransform()->rect();
    for (float x = rect.xMin(); x < rect.xMax(); x += 2.0f) {
      if (label->FindLinkAt({x, rect.center().y}) == link) {
        const auto world = label->transform()->TransformPoint({x + 1.0f, rect.center().y, 0.0f});
        return platform::engine::Vector2(world.x, world.y);
      }
    }
    ADD_FAILURE() << "no point of link " << link;
    return platform::engine::Vector2();
  };
  const platform::engine::Vector2 firstLink = pointOf(0);
  const platform::engine::Vector2 secondLink = pointOf(1);
  const platform::engine::Vector2 beside = pointOf(-1);
  // The screen points name the links (the overlay canvas's world is the screen).
  EXPECT_EQ(platform::engine::TMP_TextUtilities::FindIntersectingLink(
                *label, {firstLink.x, firstLink.y, 0.0f}, nullptr),
            0);
  Click(beside);
  EXPECT_TRUE(started.empty());
  Click(firstLink);
  Click(secondLink);
  EXPECT_EQ(started, (std::vector<std::string>{std::string(BootScreen::kAgreementActions[0]),
                                               std::string(BootScreen::kAgreementActions[1])}));
  // Hidden, the line takes no clicks.
  screen->agreementText->SetActive(false);
  Click(firstLink);
  EXPECT_EQ(started.size(), 2u);
}

// The start screen hands the SDK the game's quit handling: two quit requests show one
// confirmation.
TEST_F(BootScreenTest, TheStartScreenSetsTheQuitConfirmation) {
  QuorvelSdkBase::SetVariantFactory([] { return std::make_unique<QuitConfirmingSdk>(); });
  Boot(false, Reply::Ok);
  const std::size_t before = Object::FindObjectsOfType<GlobalPopup>().size();
  ASSERT_TRUE(QuorvelSdkBase::Instance().QuitCallback());
  QuorvelSdkBase::Instance().QuitCallback()("");
  QuorvelSdkBase::Instance().QuitCallback()("");
  StepFrames(1);
  EXPECT_EQ(Object::FindObjectsOfType<GlobalPopup>().size(), before + 1);
  EXPECT_TRUE(QuitFlow::PopupOpen());
}

// The first start creates the play-time countdown, which outlives the start scene.
TEST_F(BootScreenTest, TheFirstStartStartsThePlayTimeCountdown) {
  Boot(false, Reply::Ok);
  EXPECT_EQ(Object::FindObjectsOfType<PlayTimeLimit>().size(), 1u);
}

}  // namespace
}  // namespace frontend
