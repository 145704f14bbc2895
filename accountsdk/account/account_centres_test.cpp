// The mainland account centres and the bind-account panels over HTTPS loopback: what the
// domestic centre shows from the stored record and flags (real-name button, password tile and
// its panel, the deletion notice, the masks), its phone button by the binding state; the guest
// centre's notice; the temporary centre's switch; the two binding steps with their checks,
// countdown and the lone login panel after a binding.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accountsdk/account/account_center_view.h"
#include "accountsdk/account/bind_account_service.h"
#include "accountsdk/account/bind_account_views.h"
#include "accountsdk/account/guest_account_center_view.h"
#include "accountsdk/account/temporary_account_center_view.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/button.h"
#include "platform/phone/control.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/recording_panel_factory.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::Application;
using platform::phone::Color;
using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Tap;
using platform::phone::testing_support::Type;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;

constexpr Color kRed = SdkTheme::kWarningText;

// Starts each test with one account known to the loopback server and the same account in the
// stored record. The view stack and the user defaults are shared by the process, so tests set the
// flags they depend on before building a panel.
class AccountCentresTest : public ::testing::Test {
 protected:
  // Name and sid must match on both sides, because the centre's phone query is filled from the
  // stored record and answered by the server. world_ is a member, so it is ready before this body
  // runs.
  AccountCentresTest() {
    world_.server.AddAccount({.username = "13812345678", .password = "pw1234", .sid = "61"});
    Store("13812345678", "61");
  }
  ~AccountCentresTest() override {
    // Pending work is drained before the stack is cleared, so that no late reply reaches a panel
    // being torn down. The fake server and panel factory are still alive here, since members are
    // destroyed after this body.
    MainRunLoop::Shared().Quiesce(5);
    ViewManage::ShareInstance().ResetForTesting();
  }
  // Replaces the stored mainland record. The centre reads it while it is being built, so a test
  // has to call this before Create.
  static void Store(const std::string& name, const std::string& sid) {
    LoginBean record = LoginBean::Init();
    record.username = name;
    record.userid = sid;
    record.token = Secret("tk");
    SqlUtil::SaveChnLoginData(record);
  }
  // Puts the panel on the stack and waits, for tests that tap and then look at the top panel.
  // Tests that only inspect controls call Create directly, which already builds and lays them out.
  template <typename T>
  std::shared_ptr<T> Open() {
    auto panel = QVBaseView::Create<T>();
    ViewManage::ShareInstance().PushView(panel);
    Settle();
    return panel;
  }
  // A fatal assertion in a helper leaves the helper and not the test, so after a timeout the
  // failure is recorded and the caller's next lines still run.
  void Settle() { ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20)); }
  static const char* TopClass() {
    auto* top = ViewManage::ShareInstance().GetTopView();
    // An empty stack gives "" and not null, which keeps the string comparisons readable when they
    // fail.
    return top != nullptr ? top->ClassName() : "";
  }
  // An absent optional removes the key, which is a different case from storing "" and also clears
  // what an earlier case or test left behind.
  static void Flag(const char* key, std::optional<Value> v) {
    if (v) {
      UserDefaults::Standard().Set(key, *v);
    } else {
      UserDefaults::Standard().Remove(key);
    }
  }

  LoginWorld world_;
  testing_support::RecordingPanelFactory panels_;
};

TEST_F(AccountCentresTest, TheRealNameButtonAsksOnlyForAStoredValueOtherThanOne) {
  struct Case {
    std::optional<Value> stored;
    const char* title;
    bool enabled;
  };
  // The rows reach the comparison by different ways: no key at all, numbers turned into text, and
  // a text taken as it is. The first two rows disable the button for different reasons, absence
  // and the value 1.
  const Case cases[] = {{std::nullopt, "已实名认证", false},
                        {Value(1), "已实名认证", false},
                        {Value(2), "去实名认证", true},
                        {Value("0"), "去实名认证", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The flag comes before Create because the button's state is fixed when the panel is built and
    // a later change would not show.
    Flag("realNameAuth", c.stored);
    auto centre = QVBaseView::Create<AccountCenterView>();
    EXPECT_EQ(centre->BindIdentityBtn()->CurrentTitle(), c.title);
    EXPECT_EQ(centre->BindIdentityBtn()->Enabled(), c.enabled);
  }
}

TEST_F(AccountCentresTest, ThePasswordTileAndItsPanelFollowOnePredicate) {
  struct Case {
    std::optional<Value> stored;
    const char* title;
    const char* panel;
  };
  // "2" and "3" both lead to setting a password. The missing flag belongs with "1", so an account
  // without the flag is offered the change.
  const Case cases[] = {{Value("1"), "修改密码", "ChangePwdGetKeyView"},
                        {Value("2"), "设置密码", "SetPwdView"},
                        {Value("3"), "设置密码", "SetPwdView"},
                        {std::nullopt, "修改密码", "ChangePwdGetKeyView"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Flag(LoginFlags::kIsSetPwd, c.stored);
    auto centre = Open<AccountCenterView>();
    EXPECT_EQ(centre->ChangePwdBtn()->CurrentTitle(), c.title);
    // The tile is really tapped, so this also covers the handler that holds the panel weakly and
    // calls through the member pointer.
    ASSERT_TRUE(Tap(centre->ChangePwdBtn()));
    Settle();
    EXPECT_STREQ(TopClass(), c.panel);
    // Clears the centre and the panel above it, so the next row's top class can come only from its
    // own tap.
    ViewManage::ShareInstance().ResetForTesting();
  }
}

TEST_F(AccountCentresTest, TheDeletionNoticeColoursItsTailFromTheFirstShengAndSetsTheHeight) {
  struct Case {
    std::optional<Value> tip;
    bool label;
    double height;
    std::optional<std::size_t> redFrom;
  };
  // Index 10 is where 剩 stands when characters are counted: ten come before it, the digit and the
  // comma included. The second notice lacks the character and stays uncoloured, and an empty
  // notice behaves like a missing one, with no label and the height of 400.
  const Case cases[] = {{Value("账号将于7天后删除，剩余7天"), true, 420, 10},
                        {Value("账号删除中"), true, 420, std::nullopt},
                        {Value(""), false, 400, std::nullopt},
                        {std::nullopt, false, 400, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    Flag(LoginFlags::kDestroyTip, c.tip);
    auto centre = QVBaseView::Create<AccountCenterView>();
    EXPECT_EQ(centre->Frame().size.height, c.height);
    ASSERT_EQ(centre->DestroyTipLabel() != nullptr, c.label);
    if (!c.label) continue;
    const auto text = centre->DestroyTipLabel()->AttributedText();
    ASSERT_TRUE(text.has_value());
    // Walks the whole text and not just the boundary, so a colour that starts early or stops short
    // of the end fails at the index printed.
    for (std::size_t i = 0; i < text->Length(); ++i) {
      const bool red = c.redFrom && i >= *c.redFrom;
      EXPECT_EQ(text->AttributesAt(i).color == kRed, red) << i;
    }
  }
}

TEST_F(AccountCentresTest, TheAccountLineMasksTheName) {
  struct Case {
    const char* name;
    const char* line;
  };
  // The mask depends on length: eleven digits keep three and four, eight keep two and two, and
  // three letters keep the first. The area is shown in full, and an empty name leaves the bare
  // prefix.
  const Case cases[] = {{"13812345678", "当前账号：138****5678"},
                        {"(852)12345678", "当前账号：+852 12****78"},
                        {"abc", "当前账号：a**"},
                        {"", "当前账号："}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.name, "61");
    EXPECT_EQ(QVBaseView::Create<AccountCenterView>()->AccountLabel()->Text(), c.line);
  }
}

TEST_F(AccountCentresTest, ThePhoneButtonToastsABoundPhoneElseOpensTheBinding) {
  auto centre = Open<AccountCenterView>();
  ASSERT_TRUE(Tap(centre->BindPhoneBtn()));
  // The query runs away from the main thread, so the top panel can be judged only once the loop
  // has gone quiet.
  Settle();
  EXPECT_STREQ(TopClass(), "BindPhoneView");
  EXPECT_THAT(world_.notice->Toasts(), IsEmpty());
  ViewManage::ShareInstance().ResetForTesting();
  // The server's answer changes while the stored record stays the same, which shows that the
  // branch follows the service.
  world_.server.SetBoundPhone("13812345678", "13812345678");
  centre = Open<AccountCenterView>();
  ASSERT_TRUE(Tap(centre->BindPhoneBtn()));
  Settle();
  // A bound phone pushes nothing: the centre is still on top and the toast is the whole reaction.
  EXPECT_STREQ(TopClass(), "AccountCenterView");
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair("已绑手机号:138****5678", 2.0)));
}

TEST_F(AccountCentresTest, TheRealNameStepNamesABoundPhone) {
  world_.server.SetBoundPhone("13812345678", "(852)12345678");
  // A stored 0 enables the button. Without it the flag might be absent, the button disabled and
  // the tap refused.
  Flag("realNameAuth", Value(0));
  auto centre = Open<AccountCenterView>();
  ASSERT_TRUE(Tap(centre->BindIdentityBtn()));
  Settle();
  ASSERT_THAT(panels_.made, ElementsAre("OpenAccountRealNameView"));
  // The title carries the masked number with its area and the last argument the plain number
  // without it, both taken from the one bound phone "(852)12345678".
  EXPECT_EQ(panels_.arguments[0], (Value{true, "实名认证账号：+852 12****78", "12345678"}));
}

TEST_F(AccountCentresTest, TheGuestNoticeFallsBackToTheBuiltInOneAndColoursAfterTheComma) {
  for (const std::optional<Value>& tip :
       {std::optional<Value>(), std::optional(Value("")), std::optional(Value("(null)"))}) {
    // Three inputs count as no notice: a missing key, an empty text and the literal text "(null)".
    Flag(LoginFlags::kGuestTip, tip);
    auto centre = QVBaseView::Create<GuestAccountCenterView>();
    EXPECT_EQ(centre->TipsLabel1()->Text(), GuestAccountCenterView::kBuiltInNotice);
    const auto text = centre->TipsLabel1()->AttributedText();
    ASSERT_TRUE(text.has_value());
    const auto comma = text->RangeOf("，");
    ASSERT_TRUE(comma.has_value());
    // The comma keeps the plain colour and the highlight starts one character later, so both sides
    // of the boundary are checked, and then the last character.
    EXPECT_FALSE(text->AttributesAt(comma->location).color.has_value());
    EXPECT_EQ(text->AttributesAt(comma->location + 1).color, SdkTheme::kHighlightText);
    EXPECT_EQ(text->AttributesAt(text->Length() - 1).color, SdkTheme::kHighlightText);
  }
  // Nothing after the comma: plain text.
  Flag(LoginFlags::kGuestTip, Value("体验时长已用完，"));
  // The comma is the last character here, so there is no tail to colour and no attributed text is
  // set at all.
  EXPECT_FALSE(QVBaseView::Create<GuestAccountCenterView>()->TipsLabel1()->AttributedText());
}

// The guest centre's title keeps to one line of its box, whole, so that it ends above the
// notice: a long generated name takes a smaller font, a short one keeps the panel's, in both
// orientations.
TEST_F(AccountCentresTest, TheGuestCentresTitleKeepsToOneLineAboveTheNotice) {
  struct Case {
    const char* name;
    bool shrinks;
  };
  // The first name fits at the panel's own font size of 22, the second does not and has to shrink.
  // Having both rows catches a title that always shrinks as well as one that never does.
  const Case cases[] = {{"guest42", false}, {"guest7f3e9c0b2a41d6e5", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.name, "62");
    Application::Shared().SetStatusBarOrientation(1);
    auto centre = Open<GuestAccountCenterView>();
    for (const int32_t statusBar : {1, 3}) {
      SCOPED_TRACE(statusBar);
      // The same panel is turned and not rebuilt, so the font has to come out right after a second
      // layout too.
      Application::Shared().SetStatusBarOrientation(statusBar);
      Settle();
      const platform::phone::Label& title = *centre->TitleLable();
      EXPECT_EQ(title.Text(), std::string("游客账号：") + c.name);
      const platform::phone::Font font = title.GetFont();
      EXPECT_EQ(font.pointSize < 22, c.shrinks) << font.pointSize;
      // Measured at the width of its box, a title that had to wrap would come out higher than one
      // line of its font.
      const platform::phone::Size drawn = title.SizeThatFits({title.Frame().Width(), 0});
      EXPECT_LE(drawn.height, font.LineHeight()) << "more than one line";
      // The line stands in the middle of its box.
      EXPECT_LE(title.Frame().MidY() + drawn.height / 2, centre->TipsLabel1()->Frame().MinY());
    }
  }
  // The orientation belongs to the shared application object, so it is put back for the tests that
  // follow.
  Application::Shared().SetStatusBarOrientation(1);
}

TEST_F(AccountCentresTest, TheTemporaryCentresSwitchLeavesOneLoginPanelAndItsToast) {
  // The name comes from the login flag and not from the stored record, which still holds
  // 13812345678 from the fixture; the label below proves which one is used.
  UserDefaults::Standard().Set(LoginFlags::kUserName, "temp_88");
  auto centre = Open<TemporaryAccountCenterView>();
  EXPECT_EQ(centre->NowAccount()->Text(), "当前账号：temp_88");
  // A second panel lies above the centre, so a switch that merely popped the top one would leave
  // the centre behind and fail the count below.
  ViewManage::ShareInstance().PushView(QVBaseView::Create<BindAccountView>());
  Settle();
  centre->ChangeAccountBtnClick();
  Settle();
  const auto views = ViewManage::ShareInstance().LogicalViews();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_STREQ(views[0]->ClassName(), "LoginView");
  EXPECT_THAT(world_.notice->Toasts(),
              ElementsAre(Pair(TemporaryAccountCenterView::kSwitched, 1.0)));
  std::vector<std::string> ops = world_.stage.Facade().log.Operations();
  // Screen changes are taken out of the log so that the check covers just the two remaining calls,
  // in their order.
  std::erase(ops, "ChangeScreen");
  EXPECT_THAT(ops, ElementsAre("setIsNoCanCallLogin", "logoutNoTip"));
}

// Each centre in each orientation, with and without the deletion notice: every shown control
// lies inside the panel, no two controls share a point (a tile or link under another is one
// the player cannot tap), and every button's title fits it (a longer one is cut short).
TEST_F(AccountCentresTest, EveryCentreKeepsItsControlsInsideApartAndWholeInBothOrientations) {
  struct Case {
    const char* centre;
    int32_t statusBar;
    bool notice;
    platform::phone::Size size;
  };
  // Status bar 1 lays out for portrait, 3 and 4 for landscape. In portrait the notice raises the
  // ordinary centre from 400 to 420, while in landscape it stays at 260, so there the rows have to
  // fit the same height.
  const Case cases[] = {{"AccountCenterView", 1, false, {350, 400}},
                        {"AccountCenterView", 1, true, {350, 420}},
                        {"AccountCenterView", 3, false, {480, 260}},
                        {"AccountCenterView", 4, true, {480, 260}},
                        {"GuestAccountCenterView", 1, false, {350, 300}},
                        {"GuestAccountCenterView", 3, false, {350, 290}},
                        {"TemporaryAccountCenterView", 1, false, {350, 470}},
                        {"TemporaryAccountCenterView", 3, false, {480, 245}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.centre) + " " + std::to_string(c.statusBar) +
                 (c.notice ? " notice" : ""));
    // Set on each pass, also when there is no notice, because the flag outlives the panel and
    // would leak from one row into the next.
    Flag(LoginFlags::kDestroyTip,
         c.notice ? std::optional(Value("账号将于7天后删除，剩余7天")) : std::nullopt);
    Application::Shared().SetStatusBarOrientation(c.statusBar);
    std::shared_ptr<QVBaseView> centre;
    if (std::string_view(c.centre) == "AccountCenterView") {
      centre = QVBaseView::Create<AccountCenterView>();
    } else if (std::string_view(c.centre) == "GuestAccountCenterView") {
      centre = QVBaseView::Create<GuestAccountCenterView>();
    } else {
      centre = QVBaseView::Create<TemporaryAccountCenterView>();
    }
    EXPECT_EQ(centre->Frame().size, c.size);
    const platform::phone::Rect panel{{0, 0}, c.size};
    std::vector<const platform::phone::View*> controls;
    for (const auto& child : centre->Subviews()) {
      // The ordinary centre hides its inherited title and may hold children without a size.
      // Neither can be seen or tapped, so they are left out.
      if (child->Hidden() || child->Frame().IsEmpty()) continue;
      const platform::phone::Rect f = child->Frame();
      EXPECT_TRUE(f.MinX() >= 0 && f.MinY() >= 0 && f.MaxX() <= panel.MaxX() &&
                  f.MaxY() <= panel.MaxY())
          << child->Identifier() << " " << f.MinX() << "," << f.MinY() << " " << f.Width() << "x"
          << f.Height();
      if (auto* button = dynamic_cast<platform::phone::Button*>(child.get());
          button != nullptr && !button->CurrentTitle().empty()) {
        // The title is measured without a width limit and compared with the button's width, which
        // catches a title that drawing would cut short.
        EXPECT_LE(button->TitleLabel()->SizeThatFits({0, 0}).width, f.Width())
            << child->Identifier() << " \"" << button->CurrentTitle() << "\"";
      }
      // Overlap matters for what can be tapped, so labels and images are left out: the back
      // button, for one, lies over the logo on purpose.
      if (dynamic_cast<const platform::phone::Control*>(child.get()) != nullptr) {
        for (const auto* other : controls) {
          EXPECT_FALSE(other->Frame().Intersects(f))
              << other->Identifier() << " and " << child->Identifier();
        }
        // Added after its own comparison, so a control is never compared with itself and each pair
        // is looked at once.
        controls.push_back(child.get());
      }
    }
    // Guards against an empty pass: if the panel had built or shown almost nothing, the loops
    // above would find no fault.
    EXPECT_GE(controls.size(), 4u);
  }
  Application::Shared().SetStatusBarOrientation(1);
}

TEST(BindAccountCheckTest, TheChecksTestWhatIsSent) {
  struct Case {
    const char* name;
    std::string password;
    const char* problem;
  };
  // The rows pin the edges of each rule. Length is tested at five and six characters, and six
  // spaces count as no password and not as a short one. U+4E00 and U+9FFF pass while their inner
  // neighbours U+4E01 and U+9FFE are refused, so the refused range leaves out both of its ends. A
  // name of spaces counts as no name.
  const Case cases[] = {
      {"member", "12345", BindAccountView::kShortPassword},
      {"member", "123456", nullptr},
      {"member", "12345丁", BindAccountView::kBadPassword},  // U+4E01
      {"member", "12345\u9FFE", BindAccountView::kBadPassword},
      {"member", "12345一", nullptr},  // U+4E00
      {"member", "12345\u9FFF", nullptr},
      {"member", " 12345 ", BindAccountView::kShortPassword},  // five once trimmed
      {"member", "      ", BindAccountView::kNoPassword},
      {"   ", "123456", BindAccountView::kNoAccount},
      {"", "123456", BindAccountView::kNoAccount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    const char* got = BindAccountView::Problem(c.name, c.password);
    // A null result means no problem. Both sides become strings because comparing the pointers
    // would compare addresses, and a null cannot be turned into a string directly.
    EXPECT_EQ(got == nullptr ? std::string("none") : std::string(got),
              c.problem == nullptr ? std::string("none") : std::string(c.problem));
  }
  // Eleven digits keep the first three and the last four; the shorter inputs below keep fewer or
  // none.
  EXPECT_EQ(BindAccountView::MaskPhone("13812345678"), "138****5678");
  // Too short for four masked after three: never read past the end.
  EXPECT_EQ(BindAccountView::MaskPhone("123456"), "1****6");
  EXPECT_EQ(BindAccountView::MaskPhone(""), "");
}

TEST_F(AccountCentresTest, BindingStepsFromTheCheckToALoneLoginPanel) {
  // A second account with its own bound phone, so that the number on the second step can only have
  // come from the server and not from the fixture's stored record.
  world_.server.AddAccount({.username = "olduser", .password = "oldpw1", .sid = "77"});
  world_.server.SetBoundPhone("olduser", "13900001111");
  auto first = Open<BindAccountView>();
  // A refused check never pushes the second step.
  Type(first->UserNameText(), "OldUser");
  Type(first->UserPwdText(), "wrong1");
  first->NextStepBtnClick();
  Settle();
  EXPECT_STREQ(TopClass(), "BindAccountView");
  ASSERT_FALSE(world_.notice->Toasts().empty());
  // SetText replaces the refused password. The spaces around the right one are there on purpose:
  // the check still succeeds, so they are trimmed before the comparison.
  first->UserPwdText()->SetText(" oldpw1 ");
  first->NextStepBtnClick();
  Settle();
  auto* second = dynamic_cast<BindAccount2View*>(ViewManage::ShareInstance().GetTopView());
  // The cast gives null when another panel is on top, and the fatal assertion stops the test
  // before the pointer is used.
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->PhoneLable()->Text(), "当前账号绑定手机号为:\n139****1111");
  // "OldUser" was typed, so the second step works with the name in lower case.
  EXPECT_EQ(second->Username(), "olduser");
  EXPECT_EQ(second->Phone(), "13900001111");
  // Its links open the two consent texts and the pass account's terms, the last one under the
  // bind button inside the panel.
  const auto* terms = platform::phone::testing_support::Find(second, "BindAccount2View.terms");
  const auto* bind = platform::phone::testing_support::Find(second, "BindAccount2View.bind");
  ASSERT_NE(terms, nullptr);
  ASSERT_NE(bind, nullptr);
  EXPECT_FALSE(terms->Frame().Intersects(bind->Frame()));
  EXPECT_LE(terms->Frame().MaxY(), second->Frame().Height());
  // Forgets the panels made so far, so that the list below holds just those opened by the three
  // links.
  panels_.made.clear();
  for (const char* link : {"protocol", "privacy", "terms"}) {
    ASSERT_TRUE(Tap(
        platform::phone::testing_support::Find(second, std::string("BindAccount2View.") + link)));
    Settle();
    // Each text is popped again, which leaves the second step on top for the next link.
    ViewManage::ShareInstance().PopView();
    Settle();
  }
  EXPECT_EQ(panels_.made, (std::vector<std::string>{"MakeShowProtocolView", "MakeShowProtocolView",
                                                    "MakeProtocolView"}));
  EXPECT_EQ(panels_.arguments[0], (Value{1, 3, "license"}));
  EXPECT_EQ(panels_.arguments[1], (Value{1, 2, "privacy"}));
  EXPECT_STREQ(TopClass(), "BindAccount2View");

  second->CodeBtnClick();
  Settle();
  EXPECT_EQ(second->CodeBtn()->CurrentTitle(), "120");
  EXPECT_FALSE(second->CodeBtn()->Enabled());
  // The countdown starts at 120, so after 119 seconds it shows "1" and is still disabled. One more
  // second brings back the title and the tap; checking both sides pins the moment it ends.
  MainRunLoop::Shared().AdvanceClock(119);
  EXPECT_EQ(second->CodeBtn()->CurrentTitle(), "1");
  MainRunLoop::Shared().AdvanceClock(1);
  EXPECT_EQ(second->CodeBtn()->CurrentTitle(), BindAccount2View::kAgainCodeTitle);
  EXPECT_TRUE(second->CodeBtn()->Enabled());

  // Drops the toasts of the refused password and the code request, so the list below begins with
  // the first tap on register.
  world_.notice->log.Clear();
  Type(second->CodeText(), "12345");
  second->RegisterBtnClick();
  // The first tap failed on the five-digit code although the consent was unticked too, so the code
  // is checked first. With six digits the missing consent is what stops the second tap.
  second->CodeText()->SetText("123456");
  second->RegisterBtnClick();
  // Two taps tick the consent and untick it again, so the third register tap meets the same
  // refusal. This shows that the box toggles and is not merely set.
  second->CheckBtnClick();
  second->CheckBtnClick();
  second->RegisterBtnClick();
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(BindAccount2View::kBadCode, 1.5),
                                                   Pair(BindAccount2View::kAgree, 1.5),
                                                   Pair(BindAccount2View::kAgree, 1.5)));
  // All three refusals happened locally, before a request was made.
  EXPECT_TRUE(world_.server.Requests("login", "sdk/bind_account.do").empty());
  // The reply is scripted only now, after the refusals, and carries the sid of the account being
  // bound.
  world_.server.On("login", "sdk/bind_account.do",
                   {.encryptData = Value{{"sid", "77"}, {"token", "t77"}}});
  // The third tap on the box leaves it ticked, so this register tap is the first to pass both
  // checks.
  second->CheckBtnClick();
  second->RegisterBtnClick();
  Settle();
  const auto views = ViewManage::ShareInstance().LogicalViews();
  // Both binding steps have left the stack, so going back from the login panel cannot reach them.
  ASSERT_EQ(views.size(), 1u);
  EXPECT_STREQ(views[0]->ClassName(), "LoginView");
  EXPECT_EQ(world_.notice->Toasts().back(),
            std::make_pair(std::string(BindAccountService::kRegisteredToast), 1.0));
  // One accepted tap makes exactly one request.
  ASSERT_EQ(world_.server.Requests("login", "sdk/bind_account.do").size(), 1u);
}

}  // namespace
}  // namespace accountsdk
