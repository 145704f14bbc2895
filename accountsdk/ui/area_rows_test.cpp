// The phone row and the area row around the area picker: the start code, the arrow that
// follows the code's length, the 11-digit cut, the remembered-accounts offer, and the choices.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/ui/area_name_view.h"
#include "accountsdk/ui/area_phone_view.h"
#include "platform/phone/user_defaults.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::UserDefaults;
using platform::phone::View;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::Tap;
using platform::phone::testing_support::TapRow;
using platform::phone::testing_support::Type;
using testing_support::PanelStage;

void SetOverseas(const char* open) {
  QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
      [open](QVSDKConfigModel& m) { m.openOversea = open; });
}

class Recorder : public AreaPhoneDelegate, public AreaNameDelegate {
 public:
  void DidSelectAreaCallBack(const std::string& area, const std::string& name) override {
    chosen.emplace_back(area, name);
  }
  void ShowMoreAccount(bool show) override { offers.push_back(show); }
  void HideAccountView() override { ++hides; }
  std::vector<std::pair<std::string, std::string>> chosen;
  std::vector<bool> offers;
  int hides = 0;
};

class AreaRowsTest : public ::testing::Test {
 protected:
  AreaRowsTest() {
    QVSDKConfigManager::ShareInstance().SetSdkOnlineConfig(QVSDKConfigModel{});
    SetOverseas("1");
    panel_ = std::make_shared<View>(platform::phone::Rect{0, 0, 340, 400});
    stage_.GetWindow().AddSubview(panel_);
  }
  std::shared_ptr<AreaPhoneView> PhoneRow(bool readCache = true, std::string area = "") {
    auto row = AreaPhoneView::Make({}, area, "请选择或手动输入地区/区号", 3, readCache);
    row->SetFrame({10, 10, 300, 45});
    row->SetDelegate(&recorder_);
    panel_->AddSubview(row);
    row->LayoutSubviews();
    return row;
  }
  PanelStage stage_;
  std::shared_ptr<View> panel_;
  Recorder recorder_;
};

TEST_F(AreaRowsTest, ThePhoneRowStartsWithTheStoredCodeAndTheArrowFollowsItsLength) {
  struct Case {
    const char* open;
    std::optional<std::string> stored;
    bool readCache;
    const char* start;
    const char* area;
    double arrow;
  };
  const std::vector<Case> cases = {
      {"1", "+852", true, "", "+852", 53},  {"1", std::nullopt, true, "", "+86", 43},
      {"1", "", true, "", "+86", 43},       {"1", "+852", false, "+1", "+1", 33},
      {"0", "+852", true, "+1", "+86", 43}, {"1", "+1264", true, "", "+1264", 63},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.open) + " " + c.stored.value_or("absent") + " " + c.start);
    SetOverseas(c.open);
    if (c.stored) {
      UserDefaults::Standard().Set("AREA", *c.stored);
    } else {
      UserDefaults::Standard().Remove("AREA");
    }
    auto row = PhoneRow(c.readCache, c.start);
    EXPECT_EQ(row->CurrentArea(), c.area);
    const bool overseas = std::string(c.open) == "1";
    EXPECT_EQ(row->AreaLabel()->Superview() == row.get(), overseas);
    EXPECT_EQ(Find(row.get(), "AreaPhoneView.phoneIcon") != nullptr, !overseas);
    if (overseas) {
      EXPECT_DOUBLE_EQ(row->ChangeX(), c.arrow);
      EXPECT_DOUBLE_EQ(row->PhoneText()->Frame().MinX(), c.arrow + 42);
    } else {
      EXPECT_DOUBLE_EQ(row->PhoneText()->Frame().MinX(), 45);
    }
    row->RemoveFromSuperview();
  }
}

TEST_F(AreaRowsTest, TheNumberIsCutToElevenDigitsAndClearingOffersTheAccountsAgain) {
  auto row = PhoneRow();
  ASSERT_TRUE(Type(row->PhoneText(), "138000012345678"));
  EXPECT_EQ(row->PhoneText()->Text(), "13800001234");
  EXPECT_EQ(row->Text(), "13800001234");
  EXPECT_FALSE(row->CleanBtn()->Hidden());
  EXPECT_EQ(recorder_.offers.back(), false);
  row->CleanBtnClick();
  EXPECT_EQ(row->Text(), "");
  EXPECT_TRUE(row->CleanBtn()->Hidden());
  EXPECT_EQ(recorder_.offers.back(), true);
  row->DownBtnClick();
  EXPECT_EQ(recorder_.offers.back(), false);
  EXPECT_DOUBLE_EQ(row->Frame().Height(), 180);
  EXPECT_FALSE(row->GetAreaView()->Hidden());
  row->HideAreaTable();
  EXPECT_DOUBLE_EQ(row->Frame().Height(), 45);
  EXPECT_EQ(recorder_.offers.back(), true);
}

TEST_F(AreaRowsTest, AFourCharacterCodeMovesTheArrowToFiftyThree) {
  auto row = PhoneRow();
  row->DownBtnClick();
  row->GetAreaView()->AreaText()->SetText("852");
  row->GetAreaView()->TextFieldDidChangeValue();
  ASSERT_TRUE(TapRow(row->GetAreaView()->Table(), 0));
  EXPECT_EQ(row->CurrentArea(), "+852");
  EXPECT_EQ(row->AreaLabel()->Text(), "+852");
  EXPECT_DOUBLE_EQ(row->ChangeX(), 53);
  EXPECT_DOUBLE_EQ(row->PhoneText()->Frame().MinX(), 95);
  EXPECT_DOUBLE_EQ(row->Frame().Height(), 45);
  ASSERT_EQ(recorder_.chosen.size(), 1u);
  EXPECT_EQ(recorder_.chosen[0].first, "+852");
  EXPECT_EQ(recorder_.chosen[0].second, "中国香港");
}

TEST_F(AreaRowsTest, TheAreaRowNamesTheCodeAndClosesTheAccountListWhenItOpens) {
  auto row = AreaNameView::Make({}, "+999", 3, false);
  row->SetFrame({10, 10, 300, 30});
  row->SetDelegate(&recorder_);
  panel_->AddSubview(row);
  row->LayoutSubviews();
  EXPECT_EQ(row->CurrentArea(), "+999");
  EXPECT_EQ(row->CurrentAreaName(), "");
  EXPECT_DOUBLE_EQ(row->MoreAreaBtn()->Frame().MinX(), 125 + row->AreaBtn()->Frame().Width() - 10);
  row->SetAreaBtnText("+852");
  EXPECT_EQ(row->CurrentAreaName(), "中国香港");
  ASSERT_TRUE(Tap(row->MoreAreaBtn()));
  EXPECT_EQ(recorder_.hides, 1);
  EXPECT_DOUBLE_EQ(row->Frame().Height(), 180);
  EXPECT_FALSE(row->GetAreaView()->Hidden());
  row->GetAreaView()->AreaText()->SetText("86");
  row->GetAreaView()->TextFieldDidChangeValue();
  ASSERT_TRUE(TapRow(row->GetAreaView()->Table(), 0));
  EXPECT_EQ(row->CurrentArea(), "+86");
  EXPECT_DOUBLE_EQ(row->Frame().Height(), 30);
  ASSERT_EQ(recorder_.chosen.size(), 1u);
  EXPECT_EQ(recorder_.chosen[0].first, "+86");
  // With overseas numbers off the row still shows, with +86.
  SetOverseas("0");
  auto off = AreaNameView::Make({}, "+852", 3, false);
  EXPECT_EQ(off->CurrentArea(), "+86");
  EXPECT_EQ(off->CurrentAreaName(), "中国大陆");
}

}  // namespace
}  // namespace accountsdk
