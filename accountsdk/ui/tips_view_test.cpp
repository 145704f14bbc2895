// The tips card: sizes and colours by type, the held login result handed on once and only by
// the confirm button, the two buttons' callbacks, type 1's double pop.

#include "accountsdk/ui/tips_view.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/text_measurer.h"
#include "platform/phone/user_defaults.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/panel_fixture/recording_panel_factory.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using namespace platform::phone;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::IsOnScreen;
using platform::phone::testing_support::Tap;
using testing_support::PanelStage;
using testing_support::RecordingPanelFactory;

// The red part of a label's text, or "".
std::string RedPart(const Label& label) {
  // A label without attributed text gives "" here, the same answer as one whose runs carry no
  // colour, so the callers cannot tell the two apart.
  if (!label.AttributedText()) return "";
  for (const auto& run : label.AttributedText()->Runs()) {
    // The first run with any colour ends the search. The colour's value is not compared with red,
    // and a second coloured run would go unseen.
    if (run.attributes.color) {
      return label.AttributedText()->Substring(run.range)->String();
    }
  }
  return "";
}

// Counts the hand-overs in this stage's facade log. The tests compare exact numbers, so each loop
// turn builds its own stage.
int LoginCallbacks(PanelStage& stage) {
  int n = 0;
  for (const auto& op : stage.Facade().log.Operations()) n += op == "loginCallBack" ? 1 : 0;
  return n;
}

TEST(TipsViewTest, PlayTimeReminderSizesAndColours) {
  struct Case {
    const char* name;
    std::string tips;
    std::string destroyTip;
    double height;
    double sureY;
    std::string red;
    std::string bottomRed;
  };
  // The red part runs from 还 to the end where that character occurs; otherwise the last three
  // characters are taken, so 已不足5分钟 gives 5分钟. A text of two characters stays plain. A destruction
  // text adds 30 to the card's height and to the button's y, 220 and 150 becoming 250 and 180,
  // which keeps 30 points under the 40-point button (250 - 180 - 40).
  const Case cases[] = {
      {"from 还", "您今日的剩余游戏时长还有30分钟", "", 220, 150, "还有30分钟", ""},
      {"last three", "您的账号即将无法登录，游戏剩余时长已不足5分钟", "", 220, 150, "5分钟", ""},
      {"with a destruction text", "您今日的剩余游戏时长还有30分钟", "账号将注销，剩余7天", 250, 180,
       "还有30分钟", "剩余7天"},
      {"too short to colour", "ab", "", 220, 150, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The third case stores a DESTROYTIP and the fourth expects the bottom label hidden again, so
    // the table relies on a new stage starting without the stored text.
    PanelStage stage;
    // Stored before Make, because the card's size and bottom label are read straight after it,
    // with no push or pump between.
    if (!c.destroyTip.empty()) UserDefaults::Standard().Set("DESTROYTIP", c.destroyTip);
    auto tips = TipsView::Make(4, c.tips);
    EXPECT_EQ(tips->Frame().size, (Size{350, c.height}));
    EXPECT_EQ(tips->SureBtn()->Frame(), (Rect{25, c.sureY, 300, 40}));
    EXPECT_EQ(RedPart(*tips->TopTipsLabel()), c.red);
    EXPECT_EQ(tips->BottomTipsLabel()->Hidden(), c.destroyTip.empty());
    EXPECT_EQ(RedPart(*tips->BottomTipsLabel()), c.bottomRed);
    EXPECT_EQ(tips->TitleLable()->Text(), "温馨提示");
    EXPECT_TRUE(tips->BackButton()->Hidden());
  }
}

TEST(TipsViewTest, TheHeldResultGoesOnOnceOnlyByConfirm) {
  for (int type : {3, 4, 7}) {
    SCOPED_TRACE(type);
    PanelStage stage;
    NoticeBean bean;
    bean.title = "公告";
    bean.content = "<p>内容</p>";
    bean.link = "https://notice.example/1";
    auto tips = type == 7 ? TipsView::Make(7, bean) : TipsView::Make(type, "提示文字");
    tips->SetDelegateCallback(&stage.Facade());
    // The card keeps this string until confirm is tapped; the counts below show when it is passed
    // on.
    tips->SetCallBackStr(R"({"status":"1"})");
    ViewManage::ShareInstance().PushView(tips);
    // PushView lists the card at once but attaches it from the main queue, so the pump has to come
    // before the taps.
    stage.Pump();
    // Cancel on a notice opens the bean's link and leaves the card up with the result still held.
    // A count of 0 here and 1 after confirm shows that this tap handed nothing on.
    if (type == 7) {
      ASSERT_TRUE(Tap(Find(tips.get(), "TipsView.cancel")));  // "了解详情"
      stage.Pump();
      EXPECT_EQ(LoginCallbacks(stage), 0);
      EXPECT_TRUE(ViewManage::ShareInstance().HasView());
      EXPECT_EQ(Application::Shared().OpenedUrls().back(), "https://notice.example/1");
      EXPECT_EQ(tips->SureBtn()->CurrentTitle(), "我知道了");
    }
    ASSERT_TRUE(Tap(Find(tips.get(), "TipsView.sure")));
    stage.Pump();
    EXPECT_EQ(LoginCallbacks(stage), 1);
    EXPECT_FALSE(ViewManage::ShareInstance().HasView());
  }
}

TEST(TipsViewTest, NoticeSizesByOrientation) {
  struct Case {
    int32_t statusBar;
    Size card;
    double cancelX, sureX, y;
  };
  // Both layouts leave 40 points between the buttons (30 + 125 + 40 = 195 and 50 + 125 + 40 = 215)
  // and 20 points below them (470 - 410 - 40 and 330 - 270 - 40).
  const Case cases[] = {{1, {350, 470}, 30, 195, 410}, {3, {400, 330}, 50, 215, 270}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statusBar);
    PanelStage stage({.orientation = "1"});
    // The stage's orientation is "1" in both cases, so the card's layout is shown to follow the
    // status bar. It is set before Make because the frames are read right after it.
    Application::Shared().SetStatusBarOrientation(c.statusBar);
    NoticeBean bean;
    bean.title = "公告";
    auto tips = TipsView::Make(7, bean);
    EXPECT_EQ(tips->Frame().size, c.card);
    EXPECT_EQ(tips->CancelBtn()->Frame(), (Rect{c.cancelX, c.y, 125, 40}));
    EXPECT_EQ(tips->SureBtn()->Frame(), (Rect{c.sureX, c.y, 125, 40}));
    EXPECT_EQ(tips->TitleLable()->Text(), "公告");
    EXPECT_TRUE(tips->TopTipsLabel()->Hidden());
  }
}

// Returns a chosen height whatever the text, font or width, so the expected card size does not
// depend on real font metrics.
class FixedHeight : public TextMeasurer {
 public:
  double height;
  Size Measure(const std::string&, const Font&, double, LineBreak) const override {
    return {300, height};
  }
};

TEST(TipsViewTest, TwoButtonTipsGrowWithTheTextAndReportTheButton) {
  for (double h : {20.0, 200.0}) {
    SCOPED_TRACE(h);
    PanelStage stage;
    FixedHeight m;
    m.height = h;
    // Installed before the card is made, so that its text is measured with the chosen height.
    SetTextMeasurer(&m);
    std::vector<std::string> clicks;
    auto tips = TipsView::Make(6, "标题", "一段很长的文字");
    tips->SetClickCallBack([&](const std::string& which) { clicks.push_back(which); });
    ViewManage::ShareInstance().PushView(tips);
    stage.Pump();
    // The card is the text height plus 200: 20 gives 220 and 200 gives 400. Both buttons end 20
    // points above the bottom edge, at 200 and 380, so they move down with the text.
    EXPECT_EQ(tips->Frame().size, (Size{350, h + 200}));
    EXPECT_EQ(tips->SureBtn()->Frame().MaxY(), tips->Frame().Height() - 20);
    EXPECT_EQ(tips->CancelBtn()->Frame().MaxY(), tips->Frame().Height() - 20);
    EXPECT_EQ(tips->TitleLable()->Text(), "标题");
    ASSERT_TRUE(Tap(Find(tips.get(), "TipsView.cancel")));
    stage.Pump();
    // Cancel is reported as "0", exactly once, and the same tap takes the card off the stack.
    EXPECT_EQ(clicks, (std::vector<std::string>{"0"}));
    EXPECT_FALSE(ViewManage::ShareInstance().HasView());
    SetTextMeasurer(nullptr);
  }
}

TEST(TipsViewTest, TypeOnesBackRemovesTwoPanels) {
  PanelStage stage;
  auto& stack = ViewManage::ShareInstance();
  // This panel exists to be removed with the one above it. After a single pop it would still be
  // listed and HasView would stay true at the end.
  stack.PushView(TipsView::Make(5, "beneath"));
  auto tips = TipsView::Make(1, "已绑定");
  stack.PushView(tips);
  stage.Pump();
  EXPECT_EQ(tips->Frame().size, (Size{350, 180}));
  EXPECT_FALSE(IsOnScreen(tips->SureBtn()));
  ASSERT_TRUE(Tap(tips->BackButton()));
  stage.Pump();
  EXPECT_FALSE(stack.HasView());
}

TEST(TipsViewTest, PasswordAndConflictConfirmsOpenTheirPanels) {
  PanelStage stage;
  RecordingPanelFactory factory;
  auto& stack = ViewManage::ShareInstance();
  auto password = TipsView::Make(8, "请使用密码登录");
  password->SetPhone("13800138000");
  password->SetArea("+86");
  stack.PushView(password);
  stage.Pump();
  ASSERT_TRUE(Tap(Find(password.get(), "TipsView.sure")));
  stage.Pump();
  ASSERT_EQ(factory.made.size(), 1u);
  // The phone and area set on the card travel on to the password panel as its first two arguments,
  // in that order.
  EXPECT_EQ(factory.arguments[0], (Value{"13800138000", "+86", false}));
  EXPECT_STREQ(stack.GetTopView()->ClassName(), "MakePasswordLoginView");

  auto conflict = TipsView::Make(9, "+86 13800138000");
  stack.PushView(conflict);
  stage.Pump();
  // The whole number is coloured here, unlike the play-time texts, where a trailing part is.
  EXPECT_EQ(RedPart(*conflict->TopTipsLabel()), "+86 13800138000");
  EXPECT_EQ(conflict->TitleLable()->Text(), "提醒：绑定数据冲突");
  ASSERT_TRUE(Tap(Find(conflict.get(), "TipsView.sure")));
  stage.Pump();
  EXPECT_EQ(factory.made.back(), "MakeMainLoginView");
  // One displayed panel means that confirm cleared away the conflict card and the password panel
  // beneath it before the main login panel took their place.
  ASSERT_EQ(stack.GetViews().size(), 1u);
  auto ops = stage.Facade().log.Operations();
  EXPECT_NE(std::find(ops.begin(), ops.end(), "logoutNoTip"), ops.end());
  // Pops set this flag to false at the moment of the call, so a pop made after the flag was raised
  // would make this fail.
  EXPECT_TRUE(stage.Facade().IsNoCanCallLogin());
}

TEST(NoticeBeanTest, TheQueryLeavesOutAbsentFields) {
  NoticeBean bean;
  bean.username = "user";
  bean.game = "g1";
  // The comparison covers the whole object, so a field left unset must be missing from the query
  // and not sent as an empty string.
  EXPECT_EQ(bean.CreatePostParamsNew(), (Value{{"username", "user"}, {"game", "g1"}}));
}

}  // namespace
}  // namespace accountsdk
