// The area picker over a list of known entries: the literal, case-sensitive search, the table's
// height, the choice passed to the delegate and the panel put back at the centre, and the lift
// of the panel each time the search begins.

#include "accountsdk/ui/area_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/phone/file_util.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/text_field.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::IndexPath;
using platform::phone::View;
using testing_support::PanelStage;

class Choices : public AreaDelegate {
 public:
  void DidSelectAreaCallBack(const std::string& area, const std::string& name) override {
    chosen.emplace_back(area, name);
  }
  std::vector<std::pair<std::string, std::string>> chosen;
};

std::vector<std::string> Codes(const std::vector<AreaEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.area);
  return out;
}

class AreaViewTest : public ::testing::Test {
 protected:
  AreaViewTest() {
    const auto path = AreaList::DownloadedPath();
    EXPECT_TRUE(platform::phone::CreateDirectories(path.parent_path()));
    EXPECT_TRUE(platform::phone::WriteAtomically(path, R"([{"area":"86","name":"中国大陆"},
      {"area":"852","name":"中国香港"},{"area":"886","name":"中国台湾"},
      {"area":"44","name":"United Kingdom"},{"area":"1","name":"美国/加拿大"},
      {"area":"7","name":"Russia 86"}])"));
    panel_ = std::make_shared<View>(platform::phone::Rect{0, 0, 300, 300});
    host_ = std::make_shared<View>(platform::phone::Rect{0, 0, 300, 300});
    stage_.GetWindow().AddSubview(panel_);
    panel_->AddSubview(host_);
    picker_ = AreaView::Make({}, "搜索", 6, 40);
    picker_->SetFrame({0, 0, 280, 250});
    host_->AddSubview(picker_);
  }
  void Search(const std::string& text) {
    picker_->AreaText()->SetText(text);
    picker_->TextFieldDidChangeValue();
  }
  PanelStage stage_;
  std::shared_ptr<View> panel_, host_;
  std::shared_ptr<AreaView> picker_;
};

TEST_F(AreaViewTest, TheSearchIsALiteralCaseSensitivePartOfTheCodeOrName) {
  struct Case {
    const char* text;
    std::vector<std::string> codes;
  };
  const std::vector<Case> cases = {{"86", {"86", "886", "7"}},
                                   {"+86", {}},
                                   {"King", {"44"}},
                                   {"king", {}},
                                   {"中国", {"86", "852", "886"}},
                                   {"", {"86", "852", "886", "44", "1", "7"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Search(c.text);
    EXPECT_EQ(picker_->ShowResultList(), std::string(c.text) != "");
    const auto& shown =
        picker_->ShowResultList() ? picker_->AreaResultArray() : picker_->AreaArray();
    EXPECT_EQ(Codes(shown), c.codes);
    EXPECT_EQ(picker_->Table()->NumberOfRows(0), static_cast<int32_t>(c.codes.size()));
  }
}

TEST_F(AreaViewTest, AChoiceTellsTheDelegateHidesThePickerAndRecentresThePanel) {
  picker_->LayoutSubviews();
  EXPECT_DOUBLE_EQ(picker_->Table()->Frame().Height(), 160);  // six lines count as four
  Choices choices;
  picker_->SetDelegate(&choices);
  // Each begin lifts the panel once more.
  const double y = panel_->Center().y;
  picker_->ShouldBeginEditing(*picker_->AreaText());
  picker_->ShouldBeginEditing(*picker_->AreaText());
  EXPECT_DOUBLE_EQ(panel_->Center().y, y - 200);
  Search("85");
  picker_->Table()->SelectRow(IndexPath{0, 0});
  EXPECT_THAT(choices.chosen,
              ::testing::ElementsAre(std::pair<std::string, std::string>("+852", "中国香港")));
  EXPECT_TRUE(picker_->Hidden());
  EXPECT_EQ(picker_->CurrentArea(), "+852");
  EXPECT_DOUBLE_EQ(panel_->Center().x, 375.0 / 2);
  EXPECT_DOUBLE_EQ(panel_->Center().y, 667.0 / 2);
  auto* cell = dynamic_cast<AreaCell*>(picker_->Table()->CellForRow(IndexPath{0, 0}));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->AreaLabel()->Text(), "+852");
  // Without a delegate the choice only hides and recentres.
  picker_->SetDelegate(nullptr);
  picker_->SetHidden(false);
  picker_->Table()->SelectRow(IndexPath{0, 0});
  EXPECT_EQ(choices.chosen.size(), 1u);
}

}  // namespace
}  // namespace accountsdk
