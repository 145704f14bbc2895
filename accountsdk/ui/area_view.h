#pragma once

// The drop-down picker of a telephone calling code: a search field on top and a table of codes
// and region names from the area-code list below it. The phone entry and the area row embed
// one, hidden until the player opens it, and receive the choice through AreaDelegate.
//
//   auto picker = AreaView::Make({}, "搜索国家/地区", 3, 40);
//   picker->SetDelegate(this);                  // not owned
//   parent->AddSubview(picker);
//
// The list is read once, when the picker is made (AreaList's cached copy). Typing searches the
// codes and names for the text as a literal, case-sensitive part ("86" finds +86 and +886;
// "+86" finds nothing: codes are kept without "+"). A choice hides the picker, puts the panel
// holding its embedding view back at the screen's centre, and tells the delegate. Main thread
// only.

#include <memory>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/area_list.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/table_view.h"
#include "platform/phone/view.h"

namespace accountsdk {

class AreaDelegate {
 public:
  virtual ~AreaDelegate() = default;
  // The code with its "+", and the region's name.
  virtual void DidSelectAreaCallBack(const std::string& area, const std::string& name) = 0;
};

class AreaCell : public platform::phone::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "AreaCell";
  AreaCell();
  const char* ClassName() const override { return "AreaCell"; }
  static std::shared_ptr<AreaCell> CellWithTableView(platform::phone::TableView& table);
  void SetData(const AreaEntry& entry);
  platform::phone::Label* AreaLabel() const { return areaLabel_.get(); }
  platform::phone::Label* NameLabel() const { return nameLabel_.get(); }

 private:
  std::shared_ptr<platform::phone::Label> areaLabel_;
  std::shared_ptr<platform::phone::Label> nameLabel_;
};

class AreaView : public platform::phone::View,
                 public platform::phone::TextFieldDelegate,
                 public platform::phone::TableViewDataSource,
                 public platform::phone::TableViewDelegate {
 public:
  // The search field's tag: the base panel does not lift itself for it.
  static constexpr int64_t kSearchTag = 1001;
  static constexpr int32_t kMaxLines = 4;

  static std::shared_ptr<AreaView> Make(platform::phone::Rect frame, std::string placeholder,
                                        int32_t lineNumber, float lineHeight);
  AreaView(platform::phone::Rect frame, std::string placeholder, int32_t lineNumber,
           float lineHeight);
  ~AreaView() override;
  const char* ClassName() const override { return "AreaView"; }

  void SetDelegate(AreaDelegate* delegate) { delegate_ = delegate; }
  QVTextField* AreaText() const { return areaText_.get(); }
  platform::phone::TableView* Table() const { return table_.get(); }
  const std::vector<AreaEntry>& AreaArray() const { return *areaArray_; }
  const std::vector<AreaEntry>& AreaResultArray() const { return areaResultArray_; }
  bool ShowResultList() const { return showResultList_; }
  const std::string& CurrentArea() const { return currentArea_; }
  const std::string& CurrentAreaName() const { return currentAreaName_; }

  // The search field's text changed.
  void TextFieldDidChangeValue();

  void LayoutSubviews() override;
  bool ShouldBeginEditing(platform::phone::TextField& field) override;
  bool ShouldReturn(platform::phone::TextField& field) override;
  int32_t NumberOfRows(platform::phone::TableView&, int32_t) override;
  std::shared_ptr<platform::phone::TableViewCell> CellForRow(platform::phone::TableView& table,
                                                             platform::phone::IndexPath) override;
  double HeightForRow(platform::phone::TableView&, platform::phone::IndexPath) override;
  void DidSelectRow(platform::phone::TableView&, platform::phone::IndexPath path) override;

 private:
  const std::vector<AreaEntry>& Shown() const {
    return showResultList_ ? areaResultArray_ : *areaArray_;
  }

  std::string placeholder_;
  int32_t lineNumber_;
  float lineHeight_;
  std::shared_ptr<QVTextField> areaText_;
  std::shared_ptr<platform::phone::View> line_;
  std::shared_ptr<platform::phone::TableView> table_;
  std::shared_ptr<const std::vector<AreaEntry>> areaArray_;
  std::vector<AreaEntry> areaResultArray_;
  bool showResultList_ = false;
  std::string currentArea_;
  std::string currentAreaName_;
  AreaDelegate* delegate_ = nullptr;
  platform::phone::ObserverToken changed_;
};

}  // namespace accountsdk
