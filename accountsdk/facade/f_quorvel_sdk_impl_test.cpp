/*
 * Drives the overseas facade inside a simulated phone, with a recording game, panel factory,
 * server and vendor clients. Each test builds a FacadeWorld first, since the facade, the account
 * store and the queues are reached through shared instances. It then stores an account if needed,
 * makes the call, and lets the queues run with Settle or Until before reading what was recorded.
 * Several tests read once before Settle as well, to tell an answer given at once from a posted
 * one. The tables make a new world for each row, so accounts, opened URLs and photos do not carry
 * over.
 */
#include "accountsdk/facade/f_quorvel_sdk_impl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "accountsdk/account/f_account_center_view.h"
#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/f_bind_view.h"
#include "accountsdk/ui/f_base_pop_up_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/image.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/pasteboard.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/photo_library.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/secret.h"
#include "platform/vendors/facebook_client.h"
#include "platform/vendors/registry.h"
#include "testing/facade_fixture/facade_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Value;
using testing_support::FacadeWorld;

// Returns void because a fatal gtest assertion needs it. A failed save ends only this helper, not
// the test that called it.
void StoreOverseas(const char* bind) {
  LoginBean bean;
  bean.userid = "901";
  bean.username = "traveller";
  bean.bind = bind;
  ASSERT_TRUE(SqlUtil::SaveForeignLoginData(bean));
}

// The cast relies on the installed facade being an FQuorvelSDKImpl, so a FacadeWorld has to be
// alive before this is called.
FQuorvelSDKImpl& Overseas() { return static_cast<FQuorvelSDKImpl&>(FQuorvelSDK::ShareInstance()); }

TEST(FQuorvelSDKTest, AGuestsSwitchWaitsForTheChoiceAndCancelKeepsTheAccount) {
  // The overseas alert is the SDK's pop-up; its buttons come in the order given.
  struct Case {
    const char* button;
    std::size_t index;
    const char* answer;
    bool kept;
  };
  // The index follows the order in which ChangeAccount adds its buttons: cancel is 0, OK is 1.
  // Swapping them there would make both rows fail.
  const Case cases[] = {{"cancel", 0, FQuorvelSDKImpl::kSwitchCancelled, true},
                        {"ok", 1, FQuorvelSDKImpl::kSwitched, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    FacadeWorld w({.chn = false});
    StoreOverseas("0");
    std::vector<std::string> answers;
    Overseas().ChangeAccount([&answers](const std::string& r) { answers.push_back(r); });
    w.Settle();
    // Settle has run the queues by now, so an empty list means the switch is waiting for the
    // button and is not merely late.
    EXPECT_TRUE(answers.empty());
    auto* popUp = dynamic_cast<FBasePopUpView*>(ViewManage::ShareInstance().GetTopView());
    ASSERT_NE(popUp, nullptr);
    ASSERT_EQ(popUp->ArrayBtn().size(), 2U);
    ASSERT_TRUE(platform::phone::testing_support::Tap(popUp->ArrayBtn()[c.index].get()));
    w.Settle();
    EXPECT_EQ(answers, std::vector<std::string>{c.answer});
    // userid is an optional: cancel must leave it set, OK must leave it without a value.
    EXPECT_EQ(SqlUtil::GetForeignDataFromDb().userid.has_value(), c.kept);
  }
}

TEST(FQuorvelSDKTest, ABoundAccountSwitchesAtOnce) {
  FacadeWorld w({.chn = false});
  // "2" stands for an account that is not an unbound guest; only "0" leads to the question.
  StoreOverseas("2");
  std::vector<std::string> answers;
  Overseas().ChangeAccount([&answers](const std::string& r) { answers.push_back(r); });
  // Read without Settle on purpose: this switch has to answer before ChangeAccount returns.
  EXPECT_EQ(answers, std::vector<std::string>{"{\"status\": \"1\"}"});
  EXPECT_FALSE(SqlUtil::GetForeignDataFromDb().userid);
}

TEST(FQuorvelSDKTest, ResultsReachTheFacadeOnTheMainQueueAndTheGameAfterIt) {
  FacadeWorld w({.chn = false});
  Overseas().LoginCallBack(R"({"status":"1","userId":"901"})");
  // Nothing may have arrived yet, though the call was made from the main thread. It shows that the
  // result is posted and not passed on directly.
  EXPECT_TRUE(w.game.Texts("login").empty());
  w.Settle();
  // Overseas the facade passes the result straight on, after its attribution event.
  EXPECT_EQ(w.game.Texts("login"), std::vector<std::string>{R"({"status":"1","userId":"901"})"});
}

TEST(FQuorvelSDKTest, AGameCenterSwitchSignsOutAndTellsTheGameOnce) {
  // Run with and without a stored account, since the game has to hear of the logout in both cases.
  for (bool stored : {true, false}) {
    SCOPED_TRACE(stored ? "a record" : "none");
    FacadeWorld w({.chn = false});
    if (stored) StoreOverseas("2");
    w.sdk->GcSwitchAccount();
    w.Settle();
    const auto logouts = w.game.Texts("logout");
    // Clearing nothing counts as cleared.
    ASSERT_EQ(logouts.size(), 1U);
    // The count was asserted fatally just before, so reading the first entry cannot run past the
    // end.
    const Value json = Value::parse(logouts[0]);
    EXPECT_EQ(json["status"], "1");
    EXPECT_EQ(json["memo"], "GC切换账号");
    EXPECT_EQ(json["userId"], "");
  }
}

TEST(FQuorvelSDKTest, TheAccountCentreIsRefusedWhileALoginEndedUnsigned) {
  FacadeWorld w({.chn = false});
  // A non-empty string under this key is what closes the centre. The "" written further down opens
  // it again without removing the key.
  UserDefaultManage::ShareInstance().SetValue("user-7", "USER_INFO_FOR_CUSTOMER");
  Overseas().AccountCenter();
  w.Settle();
  EXPECT_TRUE(w.panels.orders.empty());
  UserDefaultManage::ShareInstance().SetValue("", "USER_INFO_FOR_CUSTOMER");
  Overseas().AccountCenter();
  w.Settle();
  // Exactly one name is expected after two calls, so the refused one was dropped and not queued
  // for later.
  EXPECT_EQ(w.panels.Names(), std::vector<std::string>{"FAccountCenterView"});
}

TEST(FQuorvelSDKTest, AnOverseasStartSignsInWithTheQuickRecordAndTellsTheGameOnce) {
  FacadeWorld w({.chn = false});
  // The server's account has the same name, password and id as the quick record below, so the
  // sign-in can succeed without input.
  w.world.server.AddOverseasAccount({.username = "q1", .password = "qp", .sid = "402"});
  LoginBean quick = LoginBean::Init();
  quick.username = "q1";
  quick.userid = "402";
  quick.userpwd = platform::phone::Secret("qp");
  quick.bind = "0";
  // Saved in the store for quick accounts, not in the one StoreOverseas fills. The last check of
  // this test finds the name in the latter, so the sign-in has to copy it over.
  ASSERT_TRUE(SqlUtil::SaveForeignFastUserData(quick));
  ASSERT_TRUE(w.Start());
  w.sdk->Login();
  ASSERT_TRUE(w.Until([&] { return w.game.Count("login") > 0; }));
  w.Settle();
  // No panel on the way: the stored quick account signs in by itself.
  EXPECT_TRUE(w.panels.orders.empty());
  const auto logins = w.game.Texts("login");
  ASSERT_EQ(logins.size(), 1U);
  const Value json = Value::parse(logins[0]);
  EXPECT_EQ(json["status"], "1");
  EXPECT_EQ(json["userName"], "q1");
  // One request, together with the single login text above, rules out a second sign-in behind the
  // first.
  EXPECT_EQ(w.world.server.Requests("login", "login/mobileLogin.do").size(), 1U);
  EXPECT_EQ(SqlUtil::GetForeignDataFromDb().username, "q1");
}

TEST(FQuorvelSDKTest, TheBindingPageAndTheAccountCentreOpenTheRealPanels) {
  struct Case {
    const char* what;
    // A pointer to member lets one loop body call both methods, which take no arguments and return
    // nothing.
    void (FQuorvelSDKImpl::*open)();
    const char* panel;
  };
  const Case cases[] = {{"binding page", &FQuorvelSDKImpl::ShowBindAccountPage, "FBindView"},
                        {"account centre", &FQuorvelSDKImpl::AccountCenter, "FAccountCenterView"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FacadeWorld w({.chn = false});
    // While this factory lives, the orders produce real panels instead of entries in w.panels. It
    // is declared after the world and is therefore destroyed before it.
    FacadePanelFactory real;
    StoreOverseas("2");
    (Overseas().*c.open)();
    w.Settle();
    auto* top = dynamic_cast<QVBaseView*>(ViewManage::ShareInstance().GetTopView());
    // Fatal, because the next lines read through the pointer. It is null when nothing was pushed
    // or the top view is of another class.
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->ClassName(), c.panel);
    if (auto* bind = dynamic_cast<FBindView*>(top)) {
      // Opened from the game: binding mode, no way back.
      EXPECT_EQ(bind->BindType(), 1U);
      EXPECT_TRUE(bind->IsHideBackBtn());
    }
  }
  // The layers below reach the same centre through the kit's outlet.
  FacadeWorld w({.chn = false});
  // The first factory ended with the loop, so the second world needs one of its own.
  FacadePanelFactory real;
  EXPECT_NE(
      dynamic_cast<FAccountCenterView*>(PanelFactory::Current().MakeFAccountCenterView().get()),
      nullptr);
}

}  // namespace
}  // namespace accountsdk

namespace accountsdk {
namespace {

TEST(FQuorvelSDKTest, DisconnectEndsOnlyAFacebookSignIn) {
  struct Case {
    const char* what;
    uint32_t type;
    bool signedIn;
    std::size_t logOuts;
  };
  // A log-out needs both type 4 and a live sign-in. The second and third rows each take away one
  // of the two and expect no call.
  const Case cases[] = {{"Facebook, signed in", 4, true, 1},
                        {"Facebook, not signed in", 4, false, 0},
                        {"another type", 1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A null token in the settings means nobody is signed in to Facebook.
    platform::phone::Value token = nullptr;
    if (c.signedIn) token = platform::phone::Value{{"userId", "fb-1"}, {"token", "t"}};
    testing_support::FacadeWorld w({.chn = false,
                                    .settings = platform::phone::Value{
                                        {"vendors", {{"facebook", {{"currentToken", token}}}}}}});
    auto* facebook = dynamic_cast<platform::vendors::RecordingFacebookClient*>(
        &platform::vendors::Registry::Get().Facebook());
    // The cast works only while the registry holds the recording client, so a different one fails
    // here and not at the calls below.
    ASSERT_NE(facebook, nullptr);
    // Drops what was recorded while the world was being set up, so the count below belongs to
    // DisConnect alone.
    facebook->ClearCalls();
    FQuorvelSDK::ShareInstance().DisConnect(c.type);
    EXPECT_EQ(facebook->Calls("logOut").size(), c.logOuts);
  }
}

}  // namespace
}  // namespace accountsdk

namespace accountsdk {
namespace {

using platform::phone::Application;
using platform::phone::PhotoLibrary;

// Overseas shares from the game's entry to its shareCallBack, one answer each: Facebook through
// its adapter, LINE and Instagram through their URL schemes when installed (the photo through
// the pasteboard or the photo library), the not-installed answers with their toast, and the
// shares that cannot start answered as failures.
TEST(FQuorvelSDKTest, EveryShareKindIsAnsweredOnceByWhatIsInstalled) {
  // One row describes a share from start to end: what is asked, which applications and system the
  // phone has, and what must be seen afterwards by the game, on screen, at the URL opener and in
  // the photo library.
  struct Case {
    const char* what;
    const char* kind;
    Value parameters;  // null: no parameter text at all
    std::vector<const char*> installed;
    const char* system;
    Value facebook;  // the share dialog's outcome
    std::string answer;
    bool toast;
    // The URL opened, up to its first "%" (nullptr: none).
    const char* opened;
    std::size_t photos;
  };
  // Outside the phone's data root, which each world makes anew.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("overseas-share-" + std::to_string(::getpid()));
  // The process id in the folder's name keeps test runs going on side by side from using the same
  // photo.
  std::filesystem::create_directories(folder);
  // The space in the name matters: the file can be read only if the facade uses the path as given,
  // without escaping it.
  const std::string photo = (folder / "shot 1.png").string();
  // This path is never written, so it serves as the photo that cannot be loaded.
  const std::string none = (folder / "none.png").string();
  {
    const auto png =
        platform::phone::Image::Filled({3, 2}, 1, platform::phone::Color::Black())->EncodePng();
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the first share reads it.
    std::ofstream(photo, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const Value link = {{"type", "1"}, {"linkUrl", "https://x.test/a b"}};
  const Value note = {{"type", "4"}, {"description", "你好"}};
  const Value picture = {{"type", "2"}, {"photoUri", photo}};
  const Value noPicture = {{"type", "2"}, {"photoUri", none}};
  const Value instagram = {{"photoUri", photo}};
  const std::vector<const char*> both = {"line", "instagram"};
  const std::vector<const char*> nothing;
  const char* shared = FQuorvelSDKImpl::kShareSucceeded;
  // The Instagram rows cover both ways into the library and the refusal: system 15.0 hands over
  // JPEG data, 8.4 hands over the image, and 7.1 fails before the library is asked. The row of
  // unknown type has LINE installed and still expects the missing answer, since no URL is built
  // for type "9".
  const std::vector<Case> cases = {
      {"facebook link", "2", link, nothing, "15.0", "complete", shared, false, nullptr, 0},
      {"facebook cancelled", "2", link, nothing, "15.0", "cancel",
       R"({"status":"-2","message":"取消分享"})", false, nullptr, 0},
      {"line link", "3", link, both, "15.0", nullptr, shared, false, "line://msg/text/", 0},
      {"line text", "3", note, both, "15.0", nullptr, shared, false, "line://msg/text/", 0},
      {"line photo", "3", picture, both, "15.0", nullptr, shared, false, "line://msg/image/general",
       0},
      {"line photo missing", "3", noPicture, both, "15.0", nullptr,
       FQuorvelSDKImpl::kSharePhotoMissing, false, nullptr, 0},
      {"line not installed",
       "3",
       link,
       {"instagram"},
       "15.0",
       nullptr,
       FQuorvelSDKImpl::kLineMissing,
       true,
       nullptr,
       0},
      {"line unknown type",
       "3",
       {{"type", "9"}},
       both,
       "15.0",
       nullptr,
       FQuorvelSDKImpl::kLineMissing,
       true,
       nullptr,
       0},
      {"line no parameters", "3", nullptr, both, "15.0", nullptr,
       FQuorvelSDKImpl::kShareWithoutParameters, false, nullptr, 0},
      {"instagram", "4", instagram, both, "15.0", nullptr, shared, false,
       "instagram://library?AssetPath=", 1},
      {"instagram on system 8", "4", instagram, both, "8.4", nullptr, shared, false,
       "instagram://library?AssetPath=", 1},
      {"instagram photo missing", "4", Value{{"photoUri", none}}, both, "15.0", nullptr,
       FQuorvelSDKImpl::kShareFailed, false, nullptr, 0},
      {"instagram on system 7", "4", instagram, both, "7.1", nullptr, FQuorvelSDKImpl::kShareFailed,
       false, nullptr, 0},
      {"instagram not installed",
       "4",
       instagram,
       {"line"},
       "15.0",
       nullptr,
       FQuorvelSDKImpl::kInstagramMissing,
       true,
       nullptr,
       0},
      {"unknown kind", "7", link, both, "15.0", nullptr, FQuorvelSDKImpl::kShareKindUnknown, false,
       nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the schemes listed here count as installed, which is how a row takes LINE or Instagram
    // off the phone.
    Value schemes = Value::array();
    for (const char* s : c.installed) schemes.push_back(s);
    Value settings = {{"app", {{"openable_schemes", schemes}}},
                      {"device", {{"system_version", c.system}}}};
    // Left out for rows without a dialog outcome, so only the Facebook rows set how the dialog
    // ends.
    if (!c.facebook.is_null()) settings["vendors"] = {{"facebook", {{"share", c.facebook}}}};
    FacadeWorld w({.chn = false, .settings = settings});
    // A null value would dump as the text "null", which is not empty. The row without parameters
    // needs a truly empty string to reach its own answer.
    w.sdk->Share(c.kind, c.parameters.is_null() ? "" : c.parameters.dump());
    ASSERT_TRUE(w.Until([&] { return w.game.Count("share") > 0; }));
    // Until stops at the first answer. Settling afterwards gives a second one time to show up, and
    // the comparison with a list of one would then fail.
    w.Settle();
    EXPECT_EQ(w.game.Texts("share"), std::vector<std::string>{c.answer});
    const auto* alert = platform::phone::testing_support::TopAlert();
    // Compared with the flag in both directions, so a toast that should not be there fails the row
    // as well. The null test comes first because most rows leave no such alert.
    EXPECT_EQ(alert != nullptr && alert->Title() == LocalizedText("QVUnInstallApp"), c.toast);
    const auto& opened = Application::Shared().OpenedUrls();
    if (c.opened == nullptr) {
      EXPECT_TRUE(opened.empty());
    } else {
      // Fatal, so that the next line does not read an element that is not there.
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0].substr(0, opened[0].find('%')), c.opened);
    }
    // Only an Instagram share that succeeds adds a photo. The LINE photo goes by the pasteboard
    // and counts 0 here.
    EXPECT_EQ(PhotoLibrary::Shared().Assets().size(), c.photos);
  }
  std::filesystem::remove_all(folder);
}

TEST(FQuorvelSDKTest, TheSharedThingsReachTheOtherApplicationWhole) {
  FacadeWorld w(
      {.chn = false, .settings = Value{{"app", {{"openable_schemes", {"line", "instagram"}}}}}});
  const auto path = platform::phone::Sandbox::Tmp() / "my shot.png";
  // The picture is 5 wide and 4 high, so a width of 5 found later on the pasteboard or in the
  // library points to this file.
  const auto png =
      platform::phone::Image::Filled({5, 4}, 1, platform::phone::Color::WhiteColor())->EncodePng();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // LINE: every byte of the text escaped, "/" and "?" included.
  w.sdk->Share("3", Value{{"type", "1"}, {"linkUrl", "a/b?c"}}.dump());
  // LINE: the photo on the pasteboard.
  w.sdk->Share("3", Value{{"type", "2"}, {"photoUri", path.string()}}.dump());
  // Both LINE shares were started without waiting in between, and each has to give its own answer.
  ASSERT_TRUE(w.Until([&] { return w.game.Count("share") == 2; }));
  // Held as a reference, so the URL opened by the later Instagram share appears in it without
  // asking again.
  auto& opened = Application::Shared().OpenedUrls();
  ASSERT_EQ(opened.size(), 2u);
  // With an empty allowed set letters are escaped too: "a" is %61, "/" is %2F, "b" is %62, "?" is
  // %3F and "c" is %63.
  EXPECT_EQ(opened[0], "line://msg/text/%61%2F%62%3F%63");
  ASSERT_NE(platform::phone::Pasteboard::General().GetImage(), nullptr);
  EXPECT_EQ(platform::phone::Pasteboard::General().GetImage()->PixelWidth(), 5);
  // Instagram: the photo as a JPEG asset dated now, then its library view on the path.
  w.sdk->Share("4", Value{{"photoUri", path.string()}}.dump());
  ASSERT_TRUE(w.Until([&] { return w.game.Count("share") == 3; }));
  ASSERT_EQ(opened.size(), 3u);
  // The expected path is escaped with the same set the facade uses. The caption is spelled out,
  // which pins its spaces to %20.
  EXPECT_EQ(opened[2], "instagram://library?AssetPath=" +
                           platform::phone::PercentEncode(
                               path.string(), platform::phone::CharacterSet::UrlHostAllowed()) +
                           "&InstagramCaption=Some%20Preloaded%20Caption");
  const auto assets = PhotoLibrary::Shared().Assets();
  ASSERT_EQ(assets.size(), 1u);
  // Ensures there are bytes to read, and fails for an asset made from empty data.
  ASSERT_GE(assets[0].data.size(), 2u);
  // A JPEG starts with 0xFF and a PNG with 0x89. The source file is a PNG, so this shows that the
  // photo was encoded anew.
  EXPECT_EQ(assets[0].data[0], 0xFF);  // JPEG
  // This is the true that PostShareToInstagram passes along with the data.
  EXPECT_TRUE(assets[0].shouldMoveFile);
  EXPECT_EQ(assets[0].image->PixelWidth(), 5);
  EXPECT_TRUE(assets[0].creationDate.has_value());
}

}  // namespace
}  // namespace accountsdk
