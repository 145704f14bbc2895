#pragma once

// The one-line row of the account and password panels that shows the current area: a location
// icon, "当前选择地区：", the region's name as a button and an arrow; the name or the arrow
// unfolds the embedded area picker below the row. The embedding panel reads CurrentArea().
//
//   auto row = AreaNameView::Make({}, "", 3, true);
//   row->SetDelegate(this);            // not owned
//   row->SetAreaBtnText("+852");       // a remembered account's code
//
// All elements are there whatever the overseas switch says (the panel decides whether the row
// shows); with openOversea not "1" the code is "+86". Main thread only.

#include <memory>
#include <string>

#include "accountsdk/ui/area_view.h"
#include "platform/phone/button.h"
#include "platform/phone/image_view.h"
#include "platform/phone/label.h"
#include "platform/phone/view.h"

namespace accountsdk {

class AreaNameDelegate {
 public:
  virtual ~AreaNameDelegate() = default;
  virtual void DidSelectAreaCallBack(const std::string& /*area*/, const std::string& /*name*/) {}
  // Close the panel's remembered-account list if it is open.
  virtual void HideAccountView() {}
};

class AreaNameView : public platform::phone::View, public AreaDelegate {
 public:
  static constexpr double kClosedHeight = 30;

  static std::shared_ptr<AreaNameView> Make(platform::phone::Rect frame, std::string area,
                                            int32_t lineCount, bool readCache);
  AreaNameView(platform::phone::Rect frame, std::string area, int32_t lineCount, bool readCache);
  ~AreaNameView() override;
  const char* ClassName() const override { return "AreaNameView"; }

  void SetDelegate(AreaNameDelegate* delegate) { delegate_ = delegate; }
  void SetAreaBtnText(const std::string& code);
  void AreaBtnClick();
  void HideAreaTable();
  void DidSelectAreaCallBack(const std::string& area, const std::string& name) override;

  const std::string& CurrentArea() const { return currentArea_; }
  const std::string& CurrentAreaName() const { return currentAreaName_; }
  platform::phone::Button* AreaBtn() const { return areaBtn_.get(); }
  platform::phone::Button* MoreAreaBtn() const { return moreAreaBtn_.get(); }
  AreaView* GetAreaView() const { return areaView_.get(); }

  void LayoutSubviews() override;

 private:
  int32_t lineCount_;
  bool isReadCache_;
  double areaViewHeight_ = 0;
  std::string currentArea_;
  std::string currentAreaName_;
  std::shared_ptr<platform::phone::ImageView> areaImgView_;
  std::shared_ptr<platform::phone::Label> areaSelectLabel_;
  std::shared_ptr<platform::phone::Button> areaBtn_;
  std::shared_ptr<platform::phone::Button> moreAreaBtn_;
  std::shared_ptr<AreaView> areaView_;
  AreaNameDelegate* delegate_ = nullptr;
};

}  // namespace accountsdk
