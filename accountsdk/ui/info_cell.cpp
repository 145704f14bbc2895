#include "accountsdk/ui/info_cell.h"

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/ui/qv_base_view.h"
#include "accountsdk/ui/sdk_theme.h"
#include "base/utf16.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

std::string Text(const Value& row, const char* key) {
  if (!row.is_object()) return {};
  auto it = row.find(key);
  return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

InfoCell::InfoCell() : TableViewCell(kReuseIdentifier) {
  imgView_ = std::make_shared<ImageView>();
  imgView_->SetIdentifier("InfoCell.icon");
  imgView_->SetFrame({0, 5, 50, 50});
  ContentView()->AddSubview(imgView_);
  nameLabel_ = std::make_shared<Label>(Rect{60, 2, 80, 26});
  nameLabel_->SetIdentifier("InfoCell.name");
  nameLabel_->SetTextAlignment(TextAlignment::Left);
  nameLabel_->SetTextColor(Color::Black());
  nameLabel_->SetFont(Font::Named("Helvetica-Bold", 15));
  ContentView()->AddSubview(nameLabel_);
  noNeedLabel_ = std::make_shared<Label>(Rect{135, 7, 50, 16});
  noNeedLabel_->SetIdentifier("InfoCell.tag");
  noNeedLabel_->SetTextAlignment(TextAlignment::Center);
  noNeedLabel_->SetTextColor(Color::WhiteColor());
  noNeedLabel_->SetFont(Font::System(12));
  noNeedLabel_->GetLayer().cornerRadius = 8;
  noNeedLabel_->GetLayer().masksToBounds = true;
  ContentView()->AddSubview(noNeedLabel_);
  tipsLabel_ = std::make_shared<Label>(Rect{60, 20, 185, 40});
  tipsLabel_->SetIdentifier("InfoCell.tips");
  tipsLabel_->SetNumberOfLines(0);
  tipsLabel_->SetLineBreakMode(LineBreak::WordWrap);
  tipsLabel_->SetTextAlignment(TextAlignment::Left);
  tipsLabel_->SetTextColor(SdkTheme::kGreyText);
  tipsLabel_->SetFont(Font::System(13));
  ContentView()->AddSubview(tipsLabel_);
}

std::shared_ptr<InfoCell> InfoCell::CellWithTableView(TableView& table) {
  auto reused = std::dynamic_pointer_cast<InfoCell>(table.DequeueReusableCell(kReuseIdentifier));
  return reused ? reused : std::make_shared<InfoCell>();
}

void InfoCell::SetData(const Value& row) {
  imgView_->SetImage(QVBaseView::BundleImage(Text(row, "imageName")));
  std::string name = Text(row, "name");
  auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  bool recommended = name == "追踪" && config && config->showTracking == "1";
  noNeedLabel_->SetText(recommended ? kRecommended : kNotRequired);
  noNeedLabel_->SetBackgroundColor(recommended ? SdkTheme::kRecommendedFill : SdkTheme::kMutedFill);
  nameLabel_->SetText(name);
  tipsLabel_->SetText(Text(row, "tips"));
  switch (base::Utf16Length(name)) {
    case 2:
      noNeedLabel_->SetFrame({100, 7, 50, 16});
      break;
    case 3:
      noNeedLabel_->SetFrame({115, 7, 50, 16});
      break;
    case 4:
      noNeedLabel_->SetFrame({130, 7, 50, 16});
      break;
    default:
      break;
  }
}

}  // namespace accountsdk
