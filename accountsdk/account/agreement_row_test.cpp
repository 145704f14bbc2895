// The agreement line of the account panels that carry one, in each orientation: the box with its
// sentence (one button, so that a tap on the sentence ticks it), the user agreement, "和" and the
// privacy policy, side by side inside the panel with none over another.

#include "accountsdk/account/agreement_row.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accountsdk/account/bind_account_views.h"
#include "accountsdk/account/set_pwd_view.h"
#include "accountsdk/account/up_sms_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/main_run_loop.h"
#include "testing/login_fixture/login_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::Button;
using platform::phone::Rect;
using platform::phone::View;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::FindText;
using platform::phone::testing_support::TapWhereShown;

// Puts the process-wide state back after each test, as the view stack and the application outlive
// the fixture.
class AgreementLineTest : public ::testing::Test {
 protected:
  // Waits for the main run loop first, so that work still queued does not meet a stack already
  // reset. `world_` is a member and so is still alive while this body runs.
  ~AgreementLineTest() override {
    platform::phone::MainRunLoop::Shared().Quiesce(5);
    ViewManage::ShareInstance().ResetForTesting();
    platform::phone::Application::Shared().SetStatusBarOrientation(1);
  }
  testing_support::LoginWorld world_;
};

// Three panels in two orientations make six passes. A failed ASSERT leaves the whole test, so
// later passes are then skipped, but the fixture's destructor still runs.
TEST_F(AgreementLineTest, EveryPanelsLineLiesApartInsideItAndItsSentenceTicksTheBox) {
  struct Case {
    const char* panel;
    std::function<std::shared_ptr<QVBaseView>()> make;
  };
  const Case cases[] = {
      {"UpSMSView",
       [] {
         return QVBaseView::Create<UpSMSView>("QV8812", "13800005555", "10690000", false, "");
       }},
      {"SetPwdView", [] { return QVBaseView::Create<SetPwdView>(); }},
      {"BindAccount2View", [] { return QVBaseView::Create<BindAccount2View>(); }},
  };
  for (const Case& c : cases) {
    for (const int32_t statusBar : {1, 3}) {
      SCOPED_TRACE(std::string(c.panel) + " " + std::to_string(statusBar));
      // The orientation is set before the panel is made, so that both its creation and its layout
      // see it.
      platform::phone::Application::Shared().SetStatusBarOrientation(statusBar);
      std::shared_ptr<QVBaseView> panel = c.make();
      ViewManage::ShareInstance().PushView(panel);
      world_.stage.Pump();
      const std::string name = c.panel;
      auto* check = Find<Button>(panel.get(), name + ".check");
      ASSERT_NE(check, nullptr);
      EXPECT_EQ(check->CurrentTitle(), "阅读并同意");
      const std::vector<View*> line = {check, Find(panel.get(), name + ".protocol"),
                                       FindText(panel.get(), "和"),
                                       Find(panel.get(), name + ".privacy")};
      // The elements' frames are in the panel's own coordinates, so the bounds start at zero
      // wherever the panel itself stands.
      const Rect inside{{0, 0}, panel->Frame().size};
      for (std::size_t i = 0; i < line.size(); ++i) {
        ASSERT_NE(line[i], nullptr) << i;
        const Rect f = line[i]->Frame();
        EXPECT_TRUE(f.MinX() >= 0 && f.MaxX() <= inside.MaxX() && f.MinY() >= 0 &&
                    f.MaxY() <= inside.MaxY())
            << i;
        // Comparing only with earlier elements takes each pair once, six for the four elements,
        // and those earlier pointers have already passed the null check.
        for (std::size_t j = 0; j < i; ++j) {
          EXPECT_FALSE(line[j]->Frame().Intersects(f)) << j << " and " << i;
        }
      }
      EXPECT_EQ(check->Tag(), 1);
      // The tap goes to the title and not the box, which shows that the sentence belongs to the
      // button; the tag then moves from 1 to 2.
      ASSERT_TRUE(TapWhereShown(check->TitleLabel()));
      EXPECT_EQ(check->Tag(), 2);
      // Empties the shared stack so that the next pass starts without this panel.
      ViewManage::ShareInstance().PopAllViews();
      world_.stage.Pump();
    }
  }
}

}  // namespace
}  // namespace accountsdk
