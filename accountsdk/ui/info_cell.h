#pragma once

// A row of the privacy pop-up's permission list: an icon, the permission's name with a small
// tag ("推荐" for "追踪" while the online showTracking is "1", else "非必须") and a
// two-line description. Elements InfoCell.icon, InfoCell.name, InfoCell.tag, InfoCell.tips.
//
//   auto cell = InfoCell::CellWithTableView(table);
//   cell->SetData({{"imageName", "ic_track"}, {"name", "追踪"}, {"tips", "..."}});

#include <memory>

#include "platform/phone/table_view.h"
#include "platform/phone/types.h"

namespace accountsdk {

class InfoCell : public platform::phone::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "InfoCell";
  static constexpr const char* kRecommended = "推荐";
  static constexpr const char* kNotRequired = "非必须";

  InfoCell();
  const char* ClassName() const override { return "InfoCell"; }

  static std::shared_ptr<InfoCell> CellWithTableView(platform::phone::TableView& table);
  // {"imageName", "name", "tips"}; missing members read as empty.
  void SetData(const platform::phone::Value& row);

  platform::phone::ImageView* ImgView() const { return imgView_.get(); }
  platform::phone::Label* NameLabel() const { return nameLabel_.get(); }
  platform::phone::Label* NoNeedLabel() const { return noNeedLabel_.get(); }
  platform::phone::Label* TipsLabel() const { return tipsLabel_.get(); }

 private:
  std::shared_ptr<platform::phone::ImageView> imgView_;
  std::shared_ptr<platform::phone::Label> nameLabel_;
  std::shared_ptr<platform::phone::Label> noNeedLabel_;
  std::shared_ptr<platform::phone::Label> tipsLabel_;
};

}  // namespace accountsdk
