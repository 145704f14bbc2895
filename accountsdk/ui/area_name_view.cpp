#include "accountsdk/ui/area_name_view.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/ui/area_phone_view.h"
#include "accountsdk/ui/qv_base_view.h"
#include "base/logging.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

std::shared_ptr<AreaNameView> AreaNameView::Make(Rect frame, std::string area, int32_t lineCount,
                                                 bool readCache) {
  return std::make_shared<AreaNameView>(frame, std::move(area), lineCount, readCache);
}

AreaNameView::AreaNameView(Rect frame, std::string area, int32_t lineCount, bool readCache)
    : View(frame), lineCount_(lineCount), isReadCache_(readCache) {
  SetIdentifier("AreaNameView");
  SetBackgroundColor(Color::Clear());
  currentArea_ = AreaPhoneView::InitialArea(area, isReadCache_);
  currentAreaName_ = DataUtil::GetAreaName(currentArea_);
  areaImgView_ = std::make_shared<ImageView>(QVBaseView::BundleImage("light_location"));
  AddSubview(areaImgView_);
  areaSelectLabel_ = std::make_shared<Label>();
  areaSelectLabel_->SetBackgroundColor(Color::Clear());
  areaSelectLabel_->SetFont(Font::System(15));
  areaSelectLabel_->SetTextColor(Color::FromRgb255(0, 0, 0));
  areaSelectLabel_->SetTextAlignment(TextAlignment::Left);
  areaSelectLabel_->SetText("当前选择地区：");
  AddSubview(areaSelectLabel_);
  areaBtn_ = std::make_shared<Button>();
  areaBtn_->SetIdentifier("AreaNameView.area");
  areaBtn_->SetBackgroundColor(Color::Clear());
  areaBtn_->TitleLabel()->SetFont(Font::System(15));
  areaBtn_->SetTitleColor(Color::FromRgb255(102, 69, 234), kControlStateNormal);
  areaBtn_->SetTitle(currentAreaName_, kControlStateNormal);
  areaBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { AreaBtnClick(); });
  AddSubview(areaBtn_);
  moreAreaBtn_ = std::make_shared<Button>();
  moreAreaBtn_->SetIdentifier("AreaNameView.more");
  moreAreaBtn_->SetImage(QVBaseView::BundleImage("light_more_locate"), kControlStateNormal);
  moreAreaBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { AreaBtnClick(); });
  AddSubview(moreAreaBtn_);
  areaViewHeight_ = lineCount_ == 2 ? 150 : lineCount_ == 3 ? 180 : lineCount_ == 4 ? 210 : 0;
  areaView_ = AreaView::Make({}, "请选择或手动输入地区/区号", lineCount_, 40);
  areaView_->SetDelegate(this);
  AddSubview(areaView_);
  areaView_->SetHidden(true);
}

AreaNameView::~AreaNameView() { areaView_->SetDelegate(nullptr); }

void AreaNameView::LayoutSubviews() {
  areaBtn_->SizeToFit();
  const double b = areaBtn_->Frame().Width();
  base::GetLogger("AreaNameView")->debug("areaBtn width {}", b);
  areaImgView_->SetFrame({0, 2, 25, 25});
  areaSelectLabel_->SetFrame({25, 0, 120, 30});
  areaBtn_->SetFrame({125, 0, b + 10, 30});
  moreAreaBtn_->SetFrame({b + 125, 2, 25, 25});
  areaView_->SetFrame({0, 2, Frame().Width(), areaViewHeight_});
}

void AreaNameView::SetAreaBtnText(const std::string& code) {
  currentArea_ = code;
  currentAreaName_ = DataUtil::GetAreaName(code);
  areaBtn_->SetTitle(currentAreaName_, kControlStateNormal);
  LayoutSubviews();
}

void AreaNameView::AreaBtnClick() {
  EndEditing(true);
  if (delegate_) delegate_->HideAccountView();
  Rect f = Frame();
  f.size.height = areaViewHeight_;
  SetFrame(f);
  areaView_->SetHidden(false);
}

void AreaNameView::HideAreaTable() {
  if (!areaView_->Hidden()) areaView_->SetHidden(true);
  Rect f = Frame();
  f.size.height = kClosedHeight;
  SetFrame(f);
}

void AreaNameView::DidSelectAreaCallBack(const std::string& area, const std::string& name) {
  currentArea_ = area;
  currentAreaName_ = name;
  areaBtn_->SetTitle(name, kControlStateNormal);
  HideAreaTable();
  LayoutSubviews();
  SetNeedsLayout();
  if (delegate_) delegate_->DidSelectAreaCallBack(currentArea_, DataUtil::GetAreaName(area));
}

}  // namespace accountsdk
