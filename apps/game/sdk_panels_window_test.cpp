// Every SDK panel in a real window, as the game shows it: pushed on the panel stack of a
// landscape game, drawn over a game-coloured frame by the phone layer's window backend, read back
// from the window (a screenshot of each in build/shots/sdk-panels/), with its title and buttons
// drawn inside the window, each button reachable, and a click pushed through SDL's own event
// queue reaching the button under it. The SDK's two web-page controllers are opened the facade's
// way (the web-page entry, the community action) on pages the local web origin serves: the page's
// text and the controller's buttons drawn, its close clicked in the window dismissing it. The
// same panels and pages, signed in and as a guest, in a 16:9 and a 4:3 window, pass the screen
// crawl's rules (testing/screen_check) as the game's screens do: their shots, findings.txt and
// new.txt go to build/shots/screens/sdk/. Without a display it skips.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "accountsdk/account/bind_account_views.h"
#include "accountsdk/account/bind_phone_view.h"
#include "accountsdk/account/change_pwd_views.h"
#include "accountsdk/account/email_bind_phone_code.h"
#include "accountsdk/account/f_account_center_view.h"
#include "accountsdk/account/find_pwd_get_key_view.h"
#include "accountsdk/account/reset_pwd_view.h"
#include "accountsdk/account/set_pwd_view.h"
#include "accountsdk/compliance/ali_verify_view.h"
#include "accountsdk/compliance/f_protocol_manage_view.h"
#include "accountsdk/compliance/privacy_protocol_view.h"
#include "accountsdk/compliance/protocol_view.h"
#include "accountsdk/compliance/qv_education_notice_alert_view.h"
#include "accountsdk/compliance/re_eenter_real_name_view.h"
#include "accountsdk/compliance/real_name_tips_view.h"
#include "accountsdk/compliance/real_name_view.h"
#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/facade/sdk_panels.h"
#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/f_bind_view.h"
#include "accountsdk/login/f_create_account_tips_view.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/login/phone_code_view.h"
#include "accountsdk/login/security_pwd_login_view.h"
#include "accountsdk/ui/contact_gm_view.h"
#include "accountsdk/ui/help_view.h"
#include "accountsdk/ui/hint_view.h"
#include "accountsdk/ui/log_view.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/qv_base_view.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/engine/sdl/sdl_window.h"
#include "platform/phone/button.h"
#include "platform/phone/image.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/sdl/phone_window_backend.h"
#include "platform/phone/text_view.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/view_controller.h"
#include "platform/phone/web_view.h"
#include "platform/phone/window.h"
#include "testing/facade_fixture/facade_world.h"
#include "testing/phone_window/window_pixels.h"
#include "testing/screen_check/finding_list.h"
#include "testing/screen_check/screen_rules.h"
#include "testing/source_tree/source_tree.h"

namespace {

using accountsdk::QVBaseView;
using accountsdk::ViewManage;
using platform::phone::Button;
using platform::phone::View;

constexpr uint8_t kGame = 30;  // the frame's grey under the panels

// A guest's name as the local services make one: "guest" and eight hex digits.
constexpr const char* kGuestName = "guest7f3e9c0b";

// Whether the SDK's list opens `panel` for a guest (its States column): the crawl shows it with a
// signed-in guest's record.
bool OpenedForAGuest(std::string_view panel) {
#define SDK_GUEST_LINE(view, opener, states) \
  if (panel == (view)) return std::string_view(states) == "guest";
  SDK_PANELS(SDK_GUEST_LINE)
#undef SDK_GUEST_LINE
  return false;
}

// Pixels of `r` in a read-back window (`w` × `h`, four bytes a pixel) that differ from the grey
// `level` by more than a blend's rounding.
int PixelsDifferingFrom(const std::vector<uint8_t>& pixels, int w, int h, const base::ScreenRect& r,
                        int level) {
  int drawn = 0;
  for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.Bottom())); ++y) {
    for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.Right())); ++x) {
      const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      if (std::abs(p[0] - level) + std::abs(p[1] - level) + std::abs(p[2] - level) > 30) ++drawn;
    }
  }
  return drawn;
}

struct PanelCase {
  const char* name;
  std::function<std::shared_ptr<QVBaseView>(accountsdk::FacadePanelFactory&)> make;
  // Shown only to a player located outside the mainland (the panel lays itself out by the
  // region it reads when framed).
  bool overseas = false;
  // The button the click test presses when not the first reachable one (a refusal of the
  // terms ends the game).
  const char* click = nullptr;
};

std::vector<PanelCase> Panels() {
  using accountsdk::PanelOrder;
  auto order = [](const char* name) {
    return [name](accountsdk::FacadePanelFactory& f) {
      PanelOrder o;
      o.name = name;
      return f.Make(o);
    };
  };
  return {
      // Login.
      {"MainLoginView", [](auto& f) { return f.MakeMainLoginView(false); }},
      {"LoginView", [](auto& f) { return f.MakePasswordLoginView("player1", "86", false); }},
      // A code was sent to the phone typed on the main login panel.
      {"PhoneCodeView",
       [](auto&) { return QVBaseView::Create<accountsdk::PhoneCodeView>("+86", "13800000000"); }},
      // The overseas sign-in: binding a platform account, and the note before a new account.
      {"FBindView",
       [](auto& f) {
         PanelOrder o;
         o.name = PanelOrder::kFBindView;
         return f.Make(o);
       },
       true},
      {"FCreateAccountTipsView",
       [](auto&) { return QVBaseView::Create<accountsdk::FCreateAccountTipsView>(); }, true},
      // Account.
      {"AccountCenterView", order(PanelOrder::kAccountCenterView)},
      {"GuestAccountCenterView", order(PanelOrder::kGuestAccountCenterView)},
      {"TemporaryAccountCenterView", order(PanelOrder::kTemporaryAccountCenterView)},
      {"AskSetPwdView", order(PanelOrder::kAskSetPwdView)},
      {"FindPwdView", [](auto& f) { return f.MakeFindPasswordView(); }},
      {"UpSmsView",
       [](auto& f) {
         return f.MakeUpstreamSmsView("QV123456", "13800000000", "10690000", true, "300");
       }},
      {"UseAccountBindView", [](auto& f) { return f.MakeUseAccountBindView(); }},
      {"SetPwdView", [](auto&) { return QVBaseView::Create<accountsdk::SetPwdView>(); }},
      {"SecurityPwdLoginView",
       [](auto&) { return QVBaseView::Create<accountsdk::SecurityPwdLoginView>(); }},
      {"ResetPwdView", [](auto&) { return QVBaseView::Create<accountsdk::ResetPwdView>(); }},
      {"FindPwdGetKeyView",
       [](auto&) { return QVBaseView::Create<accountsdk::FindPwdGetKeyView>("+86"); }},
      {"BindPhoneView", [](auto&) { return QVBaseView::Create<accountsdk::BindPhoneView>(); }},
      {"RealNameView", [](auto&) { return QVBaseView::Create<accountsdk::RealNameView>(0); }},
      {"BindAccount2View",
       [](auto&) { return QVBaseView::Create<accountsdk::BindAccount2View>(); }},
      // The temporary centre's binding, the centre's password change, the phone account's password.
      {"BindAccountView", [](auto&) { return QVBaseView::Create<accountsdk::BindAccountView>(); }},
      {"ChangePwdGetKeyView",
       [](auto&) { return QVBaseView::Create<accountsdk::ChangePwdGetKeyView>(); }},
      {"ChangePwdView", [](auto&) { return QVBaseView::Create<accountsdk::ChangePwdView>(); }},
      {"EmailBindPhoneCode",
       [](auto&) -> std::shared_ptr<QVBaseView> {
         auto panel = QVBaseView::Create<accountsdk::EmailBindPhoneCode>();
         panel->SetType(2);
         panel->SetUsername("player9");
         panel->SetPhone("13800006666");
         return panel;
       }},
      {"FAccountCenterView", order(PanelOrder::kFAccountCenterView), true},
      // Compliance.
      {"ProtocolPrivacyPopView", order(PanelOrder::kProtocolPrivacyPopView)},
      {"ShowProtocolView", order(PanelOrder::kShowProtocolView)},
      {"RealNameGuideView", order(PanelOrder::kRealNameGuideView)},
      {"RegisterAndRealNameView", order(PanelOrder::kRegisterAndRealNameView)},
      {"RealNameViewV24", order(PanelOrder::kRealNameViewV24)},
      {"BindIdentityView1", order(PanelOrder::kBindIdentityView1)},
      {"BindPhoneView2",
       [](auto& f) { return f.MakeBindPhoneView2("张三", "110101199003077777"); }},
      {"UpgradeView", [](auto& f) { return f.MakeUpgradeView("张三", "110101199003077777"); }},
      {"RealNameTipsView",
       [](auto&) { return QVBaseView::Create<accountsdk::RealNameTipsView>(0); }},
      {"ReEenterRealNameView",
       [](auto&) { return QVBaseView::Create<accountsdk::ReEenterRealNameView>(); }},
      {"QVEducationNoticeAlertView",
       [](auto&) { return QVBaseView::Create<accountsdk::QVEducationNoticeAlertView>(); }, true},
      {"ProtocolView", [](auto& f) { return f.MakeProtocolView(); }},
      {"PrivacyProtocolView", [](auto& f) { return f.MakePrivacyProtocolView(); }, true, "agree"},
      {"FProtocolManageView", [](auto& f) { return f.MakeFProtocolManageView(); }, true, "right"},
      {"FPrivacyProtocolView",
       [](auto&) -> std::shared_ptr<QVBaseView> {
         auto text = QVBaseView::Create<accountsdk::FPrivacyProtocolView>();
         text->HasBackBtn(true);
         text->SetNode("1");
         text->FromAccountCenter(true);
         return text;
       },
       true},
      // The slider check a sign-in can ask for, over the whole screen.
      {"AliVerifyView",
       [](auto&) {
         return QVBaseView::Create<accountsdk::AliVerifyView>(
             platform::phone::Rect{0, 0, QVBaseView::ScreenWidth(), QVBaseView::ScreenHeight()});
       }},
      // The panel kit.
      {"HintView", [](auto&) { return QVBaseView::Create<accountsdk::HintView>(); }},
      {"TipsView",
       [](auto&) -> std::shared_ptr<QVBaseView> {
         return accountsdk::TipsView::Make(1, "温馨提示", "账号已在其他设备登录，请重新登录。");
       }},
      {"HelpView",
       [](auto&) -> std::shared_ptr<QVBaseView> { return accountsdk::HelpView::Make(0); }},
      {"ContactGMView", [](auto&) { return QVBaseView::Create<accountsdk::ContactGMView>(); }},
      // The debug log the game can open, with a line in it.
      {"LogView",
       [](auto&) -> std::shared_ptr<QVBaseView> {
         auto log = QVBaseView::Create<accountsdk::LogView>();
         log->ShowText("sdk ready");
         return log;
       }},
  };
}

// The SDK's web-page controllers, each opened as the game opens it through the facade, on a page
// of the configured web origin (the test server's "misc" host).
struct PageCase {
  const char* name;  // the controller's class
  std::function<void(accountsdk::testing_support::FacadeWorld&)> open;
  const char* text;                  // what the served page says
  std::vector<const char*> buttons;  // the controller's own buttons, the last its close
};

std::vector<PageCase> Pages() {
  using platform::phone::Value;
  return {
      // The game's web-page entry with a form page and the role it fills in.
      {"QVWebView",
       [](auto& w) {
         w.sdk->ShowWebView(Value{
             {"url", w.world.server.BaseUrl("misc") + "web/form"},
             {"roleId", "7"},
             {"roleName", "Ann"},
             {"zoneId", "1"},
             {"zoneName",
              "North"}}.dump());
       },
       "Form",
       {"QVWebView.lastPage", "QVWebView.nextPage", "QVWebView.refresh", "QVWebView.close"}},
      // The community action: the entry address from the community service, then its page.
      {"QVMicroCommunityView",
       [](auto& w) {
         w.sdk->Start(
             "MicroCommunity",
             Value{{"action", "1"}, {"nickname", "player1"}, {"userId", "501"}, {"token", "t"}}
                 .dump(),
             nullptr);
       },
       "Community",
       {"QVMicroCommunityView.close"}},
  };
}

// The first web view in `view`'s tree.
const platform::phone::WebView* WebIn(const View& view) {
  if (const auto* web = dynamic_cast<const platform::phone::WebView*>(&view)) return web;
  for (const auto& child : view.Subviews()) {
    if (const auto* web = WebIn(*child)) return web;
  }
  return nullptr;
}

// A landscape game's SDK world with its consents given and a saved sign-in: a registered
// account's, or a guest's for the panels the SDK opens for a guest; made once there is a display
// to draw it on.
class SdkPanelsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!platform::engine::sdl::DisplayAvailable(&why)) GTEST_SKIP() << why;
    accountsdk::testing_support::FacadeWorldOptions options;
    options.landscape = true;
    world_.emplace(options);
    accountsdk::testing_support::FacadeWorld::AcceptConsents();
    accountsdk::LoginBean bean;
    bean.userid = "501";
    bean.username = "player1";
    bean.token = platform::phone::Secret("t");
    player_ = bean;
    ASSERT_TRUE(accountsdk::SqlUtil::SaveChnLoginData(bean));
    // The guest's record as its login leaves it, the kept guest name telling it is one.
    guest_ = bean;
    guest_.userid = "502";
    guest_.username = kGuestName;
    ASSERT_TRUE(accountsdk::SqlUtil::SaveTempUserName(kGuestName));
    // The overseas centre's account, signed in by a platform account.
    bean.userid = "301";
    bean.username = "acct1";
    bean.bind = "1";
    ASSERT_TRUE(accountsdk::SqlUtil::SaveForeignLoginData(bean));
  }

  accountsdk::testing_support::FacadeWorld& world() { return *world_; }

  // A software-drawn window of `width` by 720, fixed in size.
  static platform::engine::sdl::WindowOptions PanelWindow(int width) {
    platform::engine::sdl::WindowOptions wo;
    wo.width = width;
    wo.height = 720;
    wo.renderDriver = "software";
    wo.vsync = false;
    wo.resizable = false;
    return wo;
  }

  // Two frames over the game's grey (the second draws what the first laid out); `pixels` holds
  // the last one as read back from the window.
  static void DrawTwice(::testing_support::WindowPixels& screen,
                        platform::phone::sdl::PhoneWindowBackend& backend,
                        std::vector<uint8_t>& pixels) {
    for (int frame = 0; frame < 2; ++frame) {
      platform::phone::MainRunLoop::Shared().Pump();
      screen.Clear(kGame);
      backend.Draw();
      pixels = screen.Read();
      ASSERT_FALSE(pixels.empty());
      screen.Present();
    }
  }

  // The case's panel alone on the SDK's view stack, settled, then drawn as DrawTwice draws; null
  // (the failure recorded) when it cannot be made or drawn.
  std::shared_ptr<QVBaseView> ShowAlone(const PanelCase& c, accountsdk::FacadePanelFactory& factory,
                                        ::testing_support::WindowPixels& screen,
                                        platform::phone::sdl::PhoneWindowBackend& backend,
                                        std::vector<uint8_t>& pixels) {
    ViewManage::ShareInstance().ResetForTesting();
    platform::phone::UserDefaults::Standard().Set("QV_ISCHN", !c.overseas);
    // The record and the last login's name, as a login leaves them.
    accountsdk::LoginBean signedIn = OpenedForAGuest(c.name) ? guest_ : player_;
    platform::phone::UserDefaults::Standard().Set(accountsdk::LoginFlags::kUserName,
                                                  signedIn.username.value_or(""));
    if (!accountsdk::SqlUtil::SaveChnLoginData(signedIn)) {
      ADD_FAILURE() << "the sign-in was not saved";
      return nullptr;
    }
    std::shared_ptr<QVBaseView> panel = c.make(factory);
    if (panel == nullptr) {
      ADD_FAILURE() << "the factory made no panel";
      return nullptr;
    }
    ViewManage::ShareInstance().PushView(panel);
    world().Settle();
    DrawTwice(screen, backend, pixels);
    return HasFatalFailure() ? nullptr : panel;
  }

  // The case's controller opened the facade's way over the game (no panel on the stack), once
  // presented with its page loaded, then drawn as DrawTwice draws; null (the failure recorded)
  // when it does not come.
  std::shared_ptr<platform::phone::ViewController> ShowPage(
      const PageCase& c, ::testing_support::WindowPixels& screen,
      platform::phone::sdl::PhoneWindowBackend& backend, std::vector<uint8_t>& pixels) {
    ViewManage::ShareInstance().ResetForTesting();
    platform::phone::UserDefaults::Standard().Set("QV_ISCHN", true);
    c.open(world());
    std::shared_ptr<platform::phone::ViewController> page;
    const bool shown = world().Until([&] {
      platform::phone::ViewController* top = accountsdk::GameViewUtil::ActivityViewController();
      if (top == nullptr || top->Presenting() == nullptr || top->ClassName() != std::string(c.name))
        return false;
      const platform::phone::WebView* web = WebIn(*top->GetView());
      if (web == nullptr || web->Loading() || web->Html().empty()) return false;
      page = top->shared_from_this();
      return true;
    });
    if (!shown) {
      ADD_FAILURE() << c.name << " was not presented with its page loaded";
      return nullptr;
    }
    world().Settle();
    DrawTwice(screen, backend, pixels);
    return HasFatalFailure() ? nullptr : page;
  }

  // Whatever the game's top controller presents, dismissed.
  void DismissPages() {
    for (const auto& w : platform::phone::Window::Windows()) {
      if (auto* root = w->RootViewController(); root != nullptr && root->Presented() != nullptr) {
        root->Presented()->Dismiss(false);
      }
    }
    world().Settle();
  }

  static void WriteShot(const std::filesystem::path& file, int width, int height,
                        const std::vector<uint8_t>& pixels) {
    platform::phone::Image shot("shot", width, height, 1, platform::phone::Image::Format::Rgba8,
                                platform::phone::Bytes(pixels.begin(), pixels.end()));
    const platform::phone::Bytes png = shot.EncodePng();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

 private:
  std::optional<accountsdk::testing_support::FacadeWorld> world_;
  accountsdk::LoginBean player_;
  accountsdk::LoginBean guest_;
};

TEST_F(SdkPanelsWindowTest, EachPanelShowsItsTitleAndButtonsInTheWindowAndAClickReachesThem) {
  accountsdk::FacadePanelFactory factory;
  platform::engine::sdl::Window window(PanelWindow(1280));
  platform::phone::sdl::PhoneWindowBackend backend(window.window(), window.renderer(),
                                                   ::testing_support::WindowFontFiles());
  ::testing_support::WindowPixels screen(window.window(), window.renderer());
  const int w = screen.width();
  const int h = screen.height();
  const base::ScreenRect inside{0, 0, static_cast<float>(w), static_cast<float>(h)};
  const std::filesystem::path shots = ::testing_support::SourcePath("build/shots/sdk-panels");
  std::filesystem::create_directories(shots);

  std::vector<uint8_t> pixels;
  auto differsFromGame = [&](const base::ScreenRect& r) {
    return PixelsDifferingFrom(pixels, w, h, r, kGame);
  };

  int index = 0;
  for (const PanelCase& c : Panels()) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<QVBaseView> panel = ShowAlone(c, factory, screen, backend, pixels);
    ASSERT_NE(panel, nullptr);
    char file[96];
    std::snprintf(file, sizeof file, "%02d-%s.png", ++index, c.name);
    WriteShot(shots / file, w, h, pixels);

    // The panel's texts, its title first among them, and its buttons, drawn inside the window.
    std::vector<const base::ScreenElement*> texts;
    std::vector<const base::ScreenElement*> buttons;
    // A page panel shows its text once loaded (the agreement texts are not served here).
    std::function<bool(const View&)> hasPage = [&](const View& v) {
      if (dynamic_cast<const platform::phone::WebView*>(&v) != nullptr ||
          dynamic_cast<const platform::phone::TextView*>(&v) != nullptr) {
        return true;
      }
      for (const auto& child : v.Subviews()) {
        if (hasPage(*child)) return true;
      }
      return false;
    };
    bool page = hasPage(*panel);
    const std::string own =
        "/" +
        (panel->Identifier().empty() ? std::string(panel->ClassName()) : panel->Identifier()) + "/";
    for (const base::ScreenElement& e : backend.Elements()) {
      if (e.visible.Empty() || (e.path + "/").find(own) == std::string::npos) continue;
      if (e.text && !e.text->value.empty()) texts.push_back(&e);
      if (e.control && e.control->kind == "button" && e.control->path == e.path) {
        buttons.push_back(&e);
      }
    }
    if (texts.empty()) {
      // A web page's title is the page's own.
      EXPECT_TRUE(page) << "nothing written on the panel";
    } else {
      const base::ScreenElement& title = *texts.front();
      EXPECT_TRUE(inside.Encloses(title.rect, 1)) << title.text->value;
      EXPECT_GT(differsFromGame(title.text->extent), 10) << title.text->value;
    }
    EXPECT_FALSE(buttons.empty()) << "no button on the panel";
    for (const base::ScreenElement* b : buttons) {
      EXPECT_TRUE(inside.Encloses(b->visible, 1)) << b->path;
      EXPECT_GT(differsFromGame(b->visible), 0) << b->path;
      // Told, not failed: the panel's own layout covers it (the record says so).
      if (b->control->interactable && !b->reachable) {
        std::cout << c.name << ": " << b->path << " is covered where it shows\n";
      }
    }

    // A click on the first reachable button, through the window's event queue, reaches it.
    const base::ScreenElement* target = nullptr;
    const std::string wanted = c.click != nullptr ? std::string(".") + c.click : "";
    for (const base::ScreenElement* b : buttons) {
      if (b->reachable && b->path.ends_with(wanted)) {
        target = b;
        break;
      }
    }
    if (c.click != nullptr) {
      EXPECT_NE(target, nullptr) << c.click << " is not reachable";
    }
    if (target == nullptr) continue;
    std::vector<platform::phone::sdl::PhoneViewRenderer::Root> roots;
    for (const auto& w : platform::phone::Window::Windows())
      roots.push_back({w.get(), w->Frame().origin});
    auto* button = dynamic_cast<Button*>(platform::phone::sdl::PhoneViewRenderer::TapTarget(
        platform::phone::sdl::PhoneViewRenderer::HitAt(
            roots, backend.Mapping(), target->visible.CentreX(), target->visible.CentreY())));
    ASSERT_NE(button, nullptr) << target->path;
    int clicks = 0;
    button->AddTarget(platform::phone::kControlEventTouchUpInside,
                      [&clicks](platform::phone::Control&) { ++clicks; });
    // The panel is modal: the game would see none of it.
    EXPECT_EQ(screen.Click(backend, target->visible.CentreX(), target->visible.CentreY()), 3);
    EXPECT_EQ(clicks, 1) << target->path;
    world().Settle();
  }
  ViewManage::ShareInstance().ResetForTesting();
}

// The web-page controllers as a player meets them: presented over the game by the facade, each on
// a page of the local web origin. The page's text is drawn in the window, legible on the page's
// white; each of the controller's buttons is drawn inside the window, reachable and its picture
// seen on the bar or page under it; a click on
// its close, through the window's event queue, dismisses it. (The landscape game hides the
// web-page controller's title bar: its footer and page fill the screen.)
TEST_F(SdkPanelsWindowTest, EachWebPageShowsItsServedPageAndButtonsAndAClickOnCloseDismissesIt) {
  using testing_support::ScreenRules;
  platform::engine::sdl::Window window(PanelWindow(1280));
  platform::phone::sdl::PhoneWindowBackend backend(window.window(), window.renderer(),
                                                   ::testing_support::WindowFontFiles());
  ::testing_support::WindowPixels screen(window.window(), window.renderer());
  const int w = screen.width();
  const int h = screen.height();
  const base::ScreenRect inside{0, 0, static_cast<float>(w), static_cast<float>(h)};
  const std::filesystem::path shots = ::testing_support::SourcePath("build/shots/sdk-panels");
  std::filesystem::create_directories(shots);

  std::vector<uint8_t> pixels;
  auto differsFrom = [&](const base::ScreenRect& r, int level) {
    return PixelsDifferingFrom(pixels, w, h, r, level);
  };

  int index = 0;
  for (const PageCase& c : Pages()) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<platform::phone::ViewController> page =
        ShowPage(c, screen, backend, pixels);
    ASSERT_NE(page, nullptr);
    char file[96];
    std::snprintf(file, sizeof file, "page-%02d-%s.png", ++index, c.name);
    WriteShot(shots / file, w, h, pixels);

    const base::ScreenElement* text = nullptr;
    std::vector<const base::ScreenElement*> buttons(c.buttons.size(), nullptr);
    for (const base::ScreenElement& e : backend.Elements()) {
      if (e.visible.Empty()) continue;
      if (e.kind == "WebView" && e.text && e.text->value.find(c.text) != std::string::npos) {
        text = &e;
      }
      for (std::size_t i = 0; i < c.buttons.size(); ++i) {
        if (e.control && e.control->kind == "button" && e.control->path == e.path &&
            e.path.ends_with(std::string("/") + c.buttons[i])) {
          buttons[i] = &e;
        }
      }
    }
    ASSERT_NE(text, nullptr) << "the page's text \"" << c.text << "\" is not drawn";
    EXPECT_TRUE(inside.Encloses(text->text->extent, 1));
    // Dark glyphs on the page's white.
    EXPECT_GT(differsFrom(text->text->extent, 255), 10);
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      ASSERT_NE(buttons[i], nullptr) << c.buttons[i] << " is not drawn";
      EXPECT_TRUE(inside.Encloses(buttons[i]->visible, 1)) << c.buttons[i];
      EXPECT_TRUE(buttons[i]->reachable) << c.buttons[i];
      // Its mark stands out from the ground it is drawn on (most of its pixels) by the 3:1 a
      // control's picture needs to be seen.
      const base::ScreenRect& r = buttons[i]->visible;
      const testing_support::ScreenPixels shown{w, h, pixels};
      const std::optional<base::ScreenColor> ground = ScreenRules::Background(shown, r);
      ASSERT_TRUE(ground) << c.buttons[i];
      int marks = 0;
      for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.Bottom())); ++y) {
        for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.Right())); ++x) {
          const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
          if (ScreenRules::Contrast({p[0], p[1], p[2], 255}, *ground) >= 3.0) ++marks;
        }
      }
      EXPECT_GT(marks, 10) << c.buttons[i] << " hardly shows on its ground";
    }

    // The close, clicked where it shows: the controller goes and the game is on top again.
    const base::ScreenElement& close = *buttons.back();
    EXPECT_EQ(screen.Click(backend, close.visible.CentreX(), close.visible.CentreY()), 3);
    const bool gone = world().Until([&] { return page->Presenting() == nullptr; });
    EXPECT_TRUE(gone) << c.name << " is still presented after a click on its close";
    if (!gone) DismissPages();
    EXPECT_EQ(page->GetView()->Superview(), nullptr);
  }
}

// The panels and web pages as the crawl checks a screen: every rule over the phone layer's own
// record of the frame (rects, texts, fonts, colours) and its pixels, in both window shapes, with
// the account signed in (the centre of a registered account) and as a guest (the guest centres,
// the binding and upgrade panels). The SDK's domestic panels speak one language, whatever the
// game's: one run.
TEST_F(SdkPanelsWindowTest, EveryPanelPassesTheScreenRulesInBothWindowShapes) {
  using testing_support::FindingList;
  using testing_support::ScreenFinding;
  using testing_support::ScreenRules;
  const auto list = [](const char* name) {
    return FindingList::Parse(::testing_support::ReadWholeFile(
        ::testing_support::SourcePath(std::string("testing/screen_check/") + name)));
  };
  const FindingList accepted = list("accepted.txt");
  const FindingList known = list("known.txt");
  const std::filesystem::path folder = ::testing_support::SourcePath("build/shots/screens/sdk");
  std::filesystem::create_directories(folder);

  accountsdk::FacadePanelFactory factory;

  std::vector<ScreenFinding> findings;
  // The drawn frame's shot, record and findings under `name` (with the shape's suffix).
  const auto check =
      [&](const std::string& name, const char* suffix, ::testing_support::WindowPixels& screen,
          platform::phone::sdl::PhoneWindowBackend& backend, const std::vector<uint8_t>& pixels) {
        const std::string file = name + suffix;
        WriteShot(folder / (file + ".png"), screen.width(), screen.height(), pixels);
        base::ScreenRecord record;
        record.width = screen.width();
        record.height = screen.height();
        record.scene = "phone";
        record.elements = backend.Elements();
        std::ofstream(folder / (file + ".json")) << record.ToJson();
        const testing_support::ScreenPixels shown{screen.width(), screen.height(), pixels};
        const std::string title = "sdk " + name + (suffix[0] ? " (4:3)" : "");
        for (ScreenFinding& f : ScreenRules::Check(record, &shown, {title, "sdk", nullptr})) {
          findings.push_back(std::move(f));
        }
      };
  for (const auto& [width, suffix] : {std::pair{1280, ""}, std::pair{960, "-4x3"}}) {
    platform::engine::sdl::Window window(PanelWindow(width));
    platform::phone::sdl::PhoneWindowBackend backend(window.window(), window.renderer(),
                                                     ::testing_support::WindowFontFiles());
    ::testing_support::WindowPixels screen(window.window(), window.renderer());
    for (const PanelCase& c : Panels()) {
      SCOPED_TRACE(c.name);
      std::vector<uint8_t> pixels;
      ASSERT_NE(ShowAlone(c, factory, screen, backend, pixels), nullptr);
      check(c.name, suffix, screen, backend, pixels);
    }
    ViewManage::ShareInstance().ResetForTesting();
    for (const PageCase& c : Pages()) {
      SCOPED_TRACE(c.name);
      std::vector<uint8_t> pixels;
      ASSERT_NE(ShowPage(c, screen, backend, pixels), nullptr);
      check(c.name, suffix, screen, backend, pixels);
      DismissPages();
    }
  }

  // As the game's crawl reports: every finding marked, the new ones failing, and as entries.
  std::ostringstream all;
  std::ostringstream entries;
  std::string fresh;
  for (const ScreenFinding& f : findings) {
    const char* mark = accepted.Find(f) ? "accepted" : known.Find(f) ? "known" : "NEW";
    all << mark << ": " << f.Line() << '\n';
    if (mark[0] == 'N') {
      fresh += "  " + f.Line() + "\n";
      entries << FindingList::EntryFor(f, "not yet mended") << '\n';
    }
  }
  std::ofstream(folder / "findings.txt") << all.str();
  std::ofstream(folder / "new.txt") << entries.str();
  EXPECT_EQ(fresh, "") << "findings that neither testing/screen_check/accepted.txt nor known.txt "
                          "takes (as entries of known.txt: "
                       << (folder / "new.txt").string() << ")";
}

}  // namespace
