// The legal-text panel and the start-up privacy prompt over HTTPS loopback: which copy is shown
// (delivered offline, the game's file or common.txt, the cached copy with its images when the
// running version is not listed), the image attachments and their numbered cache, the links
// between texts and Back, the consent mode's Agree (once, also from the linked privacy text) and
// refusal (logged out, the game asked, the host's exit path); the prompt's tracking row, its
// completion before or after the tracking answer, the online notice once the network returns.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accountsdk/compliance/protocol_privacy_pop_view.h"
#include "accountsdk/compliance/protocol_texts.h"
#include "accountsdk/compliance/show_protocol_view.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/config/qv_reachability.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/file_util.h"
#include "platform/phone/image.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/network_conditions.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/tracking_authorization.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::Application;
using platform::phone::MainRunLoop;
using platform::phone::NetworkConditions;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
using platform::phone::testing_support::ServiceServer;
using platform::phone::testing_support::Tap;
using testing_support::LoginWorld;

// The switch file's path, used both to script the server's reply and to recognise the request for
// it.
constexpr const char* kSwitch = "protocols/quorvel/switch/switch.txt";

// Plays the game behind the panels: it records what it is told and gives the exit answer a test
// has chosen.
class ProtocolGame : public QuorvelCallBackDelegate {
 public:
  // Keeps the texts and not just a count, so a test can check that the login string arrives
  // unchanged and once.
  bool LoginCallBack(const std::string& text) override {
    logins.push_back(text);
    return true;
  }
  bool AgreePrivacy() override {
    ++agreed;
    return true;
  }
  // Counts the question whatever the answer is, so a test can tell a game that declined from one
  // that was not asked.
  std::optional<bool> WillExitAppCallBack() override {
    ++asked;
    return exitAnswer;
  }
  std::vector<std::string> logins;
  int agreed = 0;
  int asked = 0;
  // Three states: false keeps the application running, while true and no value both let it exit,
  // as the refusal test shows.
  std::optional<bool> exitAnswer;
};

class ProtocolPanelsTest : public ::testing::Test {
 protected:
  // Records exits instead of letting them happen, and removes the text cache in Documents. Files
  // there would outlast a test, and a copy cached earlier could change which text a later test
  // sees.
  ProtocolPanelsTest() {
    Application::Shared().SetExitHandler([this](int status) { exits_.push_back(status); });
    (void)platform::phone::RemoveTree(platform::phone::Sandbox::Documents() / "protocols");
  }
  // Drains pending work first, while game_ and the exit handler are still there to receive it,
  // then drops the panels that hold a pointer to game_. The handler goes last because it captures
  // this.
  ~ProtocolPanelsTest() override {
    MainRunLoop::Shared().Quiesce(5);
    ViewManage::ShareInstance().ResetForTesting();
    Application::Shared().SetExitHandler({});
  }
  // A failed ASSERT returns from this helper and not from the test, which then goes on to its own
  // checks. ASSERT macros also require the helper to return void.
  void Settle() { ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20)); }
  // Scripts the switch file with a single entry, under the same name that the game's own text
  // files carry. Call it before opening a panel, which reads the file while loading.
  void Switch(Value entry) {
    world_.server.On("misc", kSwitch, {.json = Value{{"kestrom", std::move(entry)}}});
  }
  std::vector<std::string> Paths() {
    std::vector<std::string> out;
    for (const auto& r : world_.server.Requests("misc")) out.push_back(r.path);
    return out;
  }
  // Delegate and login string are set before the panel is pushed, and the text is loaded
  // afterwards. The first argument chooses the mode: 1 is reading, with a back button, and 2 is
  // consent, without one.
  std::shared_ptr<ShowProtocolView> Open(int32_t from, int32_t type, const char* name) {
    auto panel = QVBaseView::Create<ShowProtocolView>(from, type);
    panel->SetDelegateCallback(&game_);
    panel->SetLoginCallBackString("{\"status\":\"1\"}");
    ViewManage::ShareInstance().PushView(panel);
    panel->LoadProtocol(name);
    Settle();
    return panel;
  }

  // Declared first and so destroyed last: the server and the stage outlive game_ and exits_.
  LoginWorld world_;
  ProtocolGame game_;
  std::vector<int> exits_;
};

TEST_F(ProtocolPanelsTest, OfflineTheDeliveredTextShowsAtOnceWithoutARequest) {
  // Has to come before the panel opens, because the choice of copy is made while loading.
  NetworkConditions::SetOffline();
  auto panel = Open(1, 2, "privacy");
  // Both sides go through FromHtml, so the comparison is between displayed texts and not between
  // markup.
  EXPECT_EQ(
      panel->TextView()->AttributedText().String(),
      platform::phone::AttributedString::FromHtml(*ProtocolTexts::Delivered("privacy")).String());
  // No spinner and no request together show that the panel did not try the network before using
  // the delivered text.
  EXPECT_FALSE(panel->Indicator()->IsAnimating());
  EXPECT_TRUE(world_.server.Requests("misc").empty());
}

// hasLicense governs the license alone: "1" selects the game's own file and "0" the common one.
// The third case keeps "0" and still expects the game's own privacy file.
TEST_F(ProtocolPanelsTest, TheOnlineFileIsTheGamesOwnOrCommon) {
  struct Case {
    const char* hasLicense;
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"1", "license", "protocols/quorvel/license/kestrom.txt"},
      {"0", "license", "protocols/quorvel/license/common.txt"},
      {"0", "privacy", "protocols/quorvel/privacy/kestrom.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Drops the previous case's scripted replies, so its switch entry cannot decide this one.
    world_.server.ClearScripts();
    // A first opening: nothing cached.
    (void)platform::phone::RemoveTree(platform::phone::Sandbox::Documents() / "protocols");
    Switch({{"hasLicense", c.hasLicense}});
    auto panel = Open(1, 3, c.name);
    // Takes the part after the last slash: protocols/quorvel/license/common.txt gives common.txt,
    // and the text must then start with "license common.txt (online)".
    const std::string file = std::string(c.path).substr(std::string(c.path).rfind('/') + 1);
    // The server's text of that name and file (the common one also brings its images).
    EXPECT_THAT(Paths(), ::testing::Contains(c.path));
    // A prefix match, because the common text continues with its images after these words.
    EXPECT_THAT(panel->TextView()->AttributedText().String(),
                ::testing::StartsWith(std::string(c.name) + " " + file + " (online)"));
    ViewManage::ShareInstance().ResetForTesting();
  }
}

TEST_F(ProtocolPanelsTest, ImagesFollowTheTextAreCachedByNumberAndShowFromTheCache) {
  // The server's common text ends with two images, 20 and 40 points wide: a PNG and a JPEG,
  // both named ".jpg".
  Switch({{"hasLicense", "0"}, {"iGameVersion", ",9.9.9,"}});
  // Nothing is cached yet, so this opening fetches the text and both images and fills the cache
  // used further down.
  auto panel = Open(1, 3, "license");
  auto attachments = panel->TextView()->AttributedText().Attachments();
  ASSERT_EQ(attachments.size(), 2u);
  // The two widths differ, so these checks also show that each image landed in its own place in
  // the text.
  EXPECT_EQ(attachments[0]->image->PointSize().width, ServiceServer::kTextImageWidth);
  EXPECT_EQ(attachments[1]->image->PointSize().width, 2 * ServiceServer::kTextImageWidth);
  // "jpg" is taken out of the shown text.
  EXPECT_EQ(panel->TextView()->AttributedText().String().find("jpg"), std::string::npos);
  EXPECT_EQ(attachments[1]->image->Pixels()[3], 255);  // the JPEG's opaque pixels
  // Numbers start at 1 and follow the order in the text, so the PNG is image 1 and the JPEG image
  // 2.
  EXPECT_TRUE(platform::phone::Exists(ProtocolTexts::ImagePath(1)));
  const auto second = platform::phone::ReadFile(ProtocolTexts::ImagePath(2), 1 << 20);
  ASSERT_TRUE(second.has_value());
  ASSERT_GE(second->size(), 2u);
  // FF D8 opens every JPEG, whereas a PNG starts with 89 50. Finding it here shows that the second
  // image was not converted before being stored.
  EXPECT_EQ((*second)[0], 0xFF);  // cached as it came: JPEG bytes
  EXPECT_EQ((*second)[1], 0xD8);
  ViewManage::ShareInstance().ResetForTesting();

  // Cached, and the running version not listed: only the switch file is fetched.
  const std::size_t before = world_.server.Requests("misc").size();
  panel = Open(1, 3, "license");
  // Exactly one more request than before: neither the text nor its images were fetched again.
  ASSERT_EQ(world_.server.Requests("misc").size(), before + 1);
  EXPECT_EQ(Paths().back(), kSwitch);
  // Read again from the new panel, since the earlier attachments belonged to the text of the first
  // one.
  attachments = panel->TextView()->AttributedText().Attachments();
  ASSERT_EQ(attachments.size(), 2u);
  EXPECT_EQ(attachments[1]->image->PointSize().width, 2 * ServiceServer::kTextImageWidth);
}

// The page itself is delivered normally and only its image has a plain http address. The image
// must be missing from the text and from the cache alike, or a later opening could show it from
// there.
TEST_F(ProtocolPanelsTest, ImagesOnlyComeOverHttps) {
  Switch({{"hasLicense", "0"}});
  const std::string plain = world_.server.BaseUrl("misc", false) + "img/a.jpg";
  world_.server.On("misc", "protocols/quorvel/license/common.txt",
                   {.body = "<p>t</p><img src=\"" + plain + "\">"});
  auto panel = Open(1, 3, "license");
  EXPECT_TRUE(panel->TextView()->AttributedText().Attachments().empty());
  EXPECT_FALSE(platform::phone::Exists(ProtocolTexts::ImagePath(1)));
}

TEST_F(ProtocolPanelsTest, ReadingModeFollowsALinkAndBackLeadsToTheTermsThenCloses) {
  NetworkConditions::SetOffline();
  auto panel = Open(1, 3, "license");
  // The link changes the text inside the same panel instead of opening a second one, so the state
  // is read from the same pointer afterwards.
  ASSERT_TRUE(panel->TextView()->TapLink("switchToPrivacy"));
  Settle();
  EXPECT_TRUE(panel->IsJump());
  EXPECT_EQ(panel->Type(), 4);
  EXPECT_FALSE(panel->BackButton()->Hidden());
  // Back does not return to the license that was opened first: it leads from type 4 to the terms,
  // type 1, and the next Back closes the panel.
  panel->BackButtonClick();
  Settle();
  EXPECT_EQ(panel->Type(), 1);
  EXPECT_EQ(
      panel->TextView()->AttributedText().String(),
      platform::phone::AttributedString::FromHtml(*ProtocolTexts::Delivered("protocol")).String());
  panel->BackButtonClick();
  Settle();
  EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
  // Another link leaves the SDK only over https.
  EXPECT_TRUE(Application::Shared().OpenedUrls().empty());
}

TEST_F(ProtocolPanelsTest,
       ConsentModeHasNoBackAndAgreeingFromTheLinkedPrivacyReleasesTheLoginOnce) {
  NetworkConditions::SetOffline();
  auto panel = Open(2, 3, "license");
  EXPECT_TRUE(panel->BackButton()->Hidden());
  EXPECT_FALSE(panel->AgreeBtn()->Hidden());
  ASSERT_TRUE(panel->TextView()->TapLink("switchToPrivacy"));
  Settle();
  // Following the link must not bring up a way out: in consent mode the panel still has to be
  // answered.
  EXPECT_TRUE(panel->BackButton()->Hidden());
  panel->AgreeBtnClick();
  // A second click before the run loop has settled. The login must still be released once, so the
  // list below has a single entry.
  panel->AgreeBtnClick();
  Settle();
  // One agreement covers both texts, although it was given while the privacy text was showing.
  EXPECT_FALSE(CHNGDPRManage::NeedShowPrivacyProtocolView());
  EXPECT_FALSE(CHNGDPRManage::NeedShowUserProtocolView());
  EXPECT_EQ(game_.logins, std::vector<std::string>{"{\"status\":\"1\"}"});
}

// The game can veto the exit: false leaves exits_ empty, while true and no answer both end with
// status 0. The overseas panels use status 1 for a refusal.
TEST_F(ProtocolPanelsTest, ARefusalLogsOutAsksTheGameAndLeavesThroughTheHost) {
  NetworkConditions::SetOffline();
  struct Case {
    std::optional<bool> answer;
    std::vector<int> exits;
  };
  const Case cases[] = {{false, {}}, {true, {0}}, {std::nullopt, {0}}};
  for (const Case& c : cases) {
    exits_.clear();
    // Cleared along with the exits, so the logout expected below must come from this case.
    world_.stage.Facade().log.Clear();
    game_.exitAnswer = c.answer;
    auto panel = Open(2, 3, "license");
    panel->RejectBtnClick();
    Settle();
    auto* tip = dynamic_cast<TipsView*>(ViewManage::ShareInstance().GetTopView());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->CancelBtn()->CurrentTitle(), "我要取消");
    // In this tip the cancel button carries the refusal through: pressing it leads to the logout
    // and to the question put to the game.
    tip->CancelBtnClick();
    Settle();
    EXPECT_EQ(exits_, c.exits);
    // Checked in all three cases, so the account is signed out even when the game declines to
    // exit.
    EXPECT_THAT(world_.stage.Facade().log.Operations(), ::testing::Contains("logout"));
    // Declined: the agreement stays.
    if (c.exits.empty()) {
      EXPECT_STREQ(ViewManage::ShareInstance().GetTopView()->ClassName(), "ShowProtocolView");
    }
    ViewManage::ShareInstance().ResetForTesting();
  }
}

// Two inputs, the configured switch and the system version, and two results: whether the tracking
// row is listed and whether agreeing asks for the permission.
struct PromptCase {
  const char* showTracking;
  const char* system;
  bool trackingRow;
  bool asks;
};

class PrivacyPromptTest : public ProtocolPanelsTest,
                          public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PrivacyPromptTest, TheTrackingRowAndWhenTheStartCompletes) {
  const PromptCase c = GetParam();
  world_.stage.Env().SetSettings(
      {{"device", {{"system_version", c.system}}}, {"tracking", {{"answer", 3}}}});
  // The configuration is changed before the prompt is created, since it decides which permission
  // rows the prompt lists.
  QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig([&](QVSDKConfigModel& m) {
    m.showTracking = c.showTracking;
    m.trackingVersion = "";
  });
  world_.stage.Facade().gameDelegate = &game_;
  // Raises the show-again flag, so that finding it lowered at the end is the work of the
  // agreement.
  CHNGDPRManage::AddShowAgainPrivacy();
  NetworkConditions::SetOffline();
  auto prompt = QVBaseView::Create<ProtocolPrivacyPopView>();
  prompt->SetDelegateCallback(&game_);
  ViewManage::ShareInstance().PushView(prompt);
  Settle();
  const auto& keys = prompt->PermissionKeys();
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "TRACKING") != keys.end(), c.trackingRow);
  // The counter is shared by the whole process and earlier cases add to it, so the test compares
  // the difference.
  const uint64_t requests = platform::phone::TrackingAuthorization::RequestCount();
  prompt->AgreeBtnClick();
  if (c.asks) {
    // Checked before the run loop gets a turn. With a tracking question pending, the game must not
    // yet have been told.
    EXPECT_EQ(game_.agreed, 0);  // waits for the answer
  }
  Settle();
  EXPECT_EQ(platform::phone::TrackingAuthorization::RequestCount() - requests, c.asks ? 1u : 0u);
  // One call on either path: at once when nothing is asked, or after the tracking answer.
  EXPECT_EQ(game_.agreed, 1);
  EXPECT_FALSE(CHNGDPRManage::NeedShowPrivacyProtocolView());
  EXPECT_FALSE(CHNGDPRManage::NeedShowAgainPrivacy());
}

// The row needs both conditions: 15.0 with the switch off and 13.0 with it on show none. 14.0 sits
// on the lower edge and must show it.
INSTANTIATE_TEST_SUITE_P(Cases, PrivacyPromptTest,
                         ::testing::Values(PromptCase{"0", "15.0", false, false},
                                           PromptCase{"1", "13.0", false, false},
                                           PromptCase{"1", "14.0", true, true}));

TEST_F(ProtocolPanelsTest, ThePromptShowsTheOnlineNoticeOnceTheNetworkReturns) {
  NetworkConditions::SetOffline();
  auto prompt = QVBaseView::Create<ProtocolPrivacyPopView>();
  ViewManage::ShareInstance().PushView(prompt);
  Settle();
  const std::string delivered = prompt->TextView()->AttributedText().String();
  EXPECT_FALSE(delivered.empty());
  // With hasTips at "0" the notice comes from common.txt, the file the expected text is built
  // from.
  Switch({{"hasTips", "0"}});
  // The network state changes before the notification is posted, so whoever hears it already finds
  // the network back.
  NetworkConditions::SetFlags(0x2, 0x20002);
  platform::phone::NotificationCenter::Default().Post(QVReachability::kChangedNotification);
  Settle();
  // The server's notice.
  const std::string online = ServiceServer::OnlineText("tips", "common.txt");
  EXPECT_EQ(prompt->TextView()->AttributedText().String(),
            platform::phone::AttributedString::FromHtml(online).String());
  // The cache keeps the text as the server sent it, markup included, while the view above is
  // compared by its displayed text.
  EXPECT_EQ(ProtocolTexts::Cached(ProtocolTexts::kTipsName), online);
}

// Unlike the agreement panel's refusal, this one does not log out. With the game answering false
// nothing else changes either: no exit, and the consent is still needed.
TEST_F(ProtocolPanelsTest, ThePromptsRefusalOnlyAsks) {
  NetworkConditions::SetOffline();
  auto prompt = QVBaseView::Create<ProtocolPrivacyPopView>();
  prompt->SetDelegateCallback(&game_);
  ViewManage::ShareInstance().PushView(prompt);
  Settle();
  game_.exitAnswer = false;
  prompt->RejectBtnClick();
  Settle();
  dynamic_cast<TipsView*>(ViewManage::ShareInstance().GetTopView())->CancelBtnClick();
  Settle();
  EXPECT_EQ(game_.asked, 1);
  EXPECT_TRUE(exits_.empty());
  EXPECT_TRUE(CHNGDPRManage::NeedShowPrivacyProtocolView());
  EXPECT_THAT(world_.stage.Facade().log.Operations(),
              ::testing::Not(::testing::Contains("logout")));
  // The same prompt is refused again, which shows that it is still usable after the game declined.
  // This time the game agrees and the exit has status 0.
  game_.exitAnswer = true;
  prompt->RejectBtnClick();
  Settle();
  dynamic_cast<TipsView*>(ViewManage::ShareInstance().GetTopView())->CancelBtnClick();
  Settle();
  EXPECT_EQ(exits_, std::vector<int>{0});
}

// A landscape game: the permission list is a table 60 wide and w - 90 long turned a quarter back
// into a strip under the notice, and each of its rows is turned the other way, 280 long.
TEST(ProtocolPromptLandscapeTest, ThePermissionListIsATurnedStripOfUprightRows) {
  testing_support::PanelStage stage({.orientation = "0", .width = 812, .height = 375});
  NetworkConditions::SetOffline();
  Application::Shared().SetStatusBarOrientation(3);
  auto prompt = QVBaseView::Create<ProtocolPrivacyPopView>();
  ViewManage::ShareInstance().PushView(prompt);
  ASSERT_TRUE(MainRunLoop::Shared().Quiesce(5));
  auto* table = prompt->Table();
  ASSERT_NE(table, nullptr);
  const double w = 812;
  const double h = 375;
  EXPECT_EQ(table->Rotation(), -90);
  // In numbers, the strip starts at (30, 217.5) and measures 722 by 60. The bounds below are those
  // before the quarter turn, so they have the sides swapped: 60 by 722.
  EXPECT_EQ(table->Frame(), (platform::phone::Rect{30, h / 2 + 30, w - 90, 60}));
  EXPECT_EQ(table->Bounds().size, (platform::phone::Size{60, w - 90}));
  const auto cells = table->VisibleCells();
  // Without this check an empty table would pass, because the loop below would compare nothing.
  ASSERT_FALSE(cells.empty());
  for (const auto* cell : cells) {
    // The turns cancel out: -90 for the table and 90 for the row add up to 0, so a row reads
    // upright, 280 wide and 60 high on the screen.
    EXPECT_EQ(cell->Rotation(), 90);
    EXPECT_EQ(cell->Frame().size, (platform::phone::Size{60, 280}));
    EXPECT_EQ(cell->Bounds().size, (platform::phone::Size{280, 60}));
  }
  // The application object is shared by the whole process, so the orientation is set back for the
  // tests that follow.
  Application::Shared().SetStatusBarOrientation(1);
}

}  // namespace
}  // namespace accountsdk
