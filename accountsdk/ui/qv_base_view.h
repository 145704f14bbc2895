#pragma once

// The base of every SDK panel: the card, title row, back and close buttons of the mainland
// form, or the background image, relative-layout container and corner buttons of the overseas
// form; the construction sequence with its layout hooks; the frame rule; re-layout on
// rotation; the keyboard lift; back and close through the panel stack.
//
//   class QVHintView : public QVBaseView {
//     const char* ClassName() const override { return "QVHintView"; }
//     void CreateViews() override { ... }              // the panel's own content
//     void InterfacePortrait() override { SetFrame({0, 0, 350, 300}); ... }
//   };
//   auto hint = QVBaseView::Create<QVHintView>();   // runs the construction sequence
//   ViewManage::ShareInstance().PushView(hint);
//
// Construction (`Init`, which Create runs after the object exists, so the hooks are the
// subclass's): CreateBaseView, CreateViews, InterfaceOrientation, then the observers (status-bar
// changes for portrait games only, the SDK language). The region is asked each time
// (UserLocationManger::IsCHN); the configured orientation "0" is a landscape game.
//
// Elements are named "<PanelClass>.<element>": back, title, logo, close, qvBack,
// backgroundButton, backgroundImage, layout. Images come by name from the SDK bundle
// ("quorvelbundle.bundle/Contents/Resources/<name>"), through the named-image hook.
//
// Main thread only.

#include <memory>
#include <string>
#include <utility>

#include "base/event.h"
#include "platform/phone/button.h"
#include "platform/phone/image.h"
#include "platform/phone/image_view.h"
#include "platform/phone/label.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/relative_layout.h"
#include "platform/phone/text_field.h"
#include "platform/phone/view.h"

namespace accountsdk {

class QuorvelCallBackDelegate;
class ViewManage;

class QVBaseView : public platform::phone::View {
 public:
  // The keyboard lift's margins above the keyboard: on a screen 320 points high, elsewhere.
  static constexpr double kLiftMarginShort = 60;
  static constexpr double kLiftMarginTall = 90;
  static constexpr double kLiftSeconds = 0.25;

  template <typename T, typename... Args>
  static std::shared_ptr<T> Create(Args&&... args) {
    auto panel = std::make_shared<T>(std::forward<Args>(args)...);
    panel->Init();
    return panel;
  }

  QVBaseView();
  ~QVBaseView() override;
  const char* ClassName() const override { return "QVBaseView"; }

  // The construction sequence. Create calls it once.
  void Init();

  // Tags of fields that never lift the panel: the area picker's search field and 2001–2006.
  static bool IsAreaTag(int64_t tag);
  // "quorvelbundle.bundle/Contents/Resources/<name>" through Image::Named.
  static std::shared_ptr<const platform::phone::Image> BundleImage(const std::string& name);
  // The screen in points.
  static double ScreenWidth();
  static double ScreenHeight();
  static bool IsLandscapeGame();

  // The frame rule of the region.
  void SetFrame(platform::phone::Rect frame) override;

  virtual void BackButtonClick();
  virtual void CloseButtonClick();
  // The panel stack shows the panel: pushed, or uncovered again. Empty in the base.
  virtual void PanelShown() {}
  virtual void QvBaseBtnClick() {}

  void AddKeyboardObserver();
  void RemoveKeyboardObserver();
  // A panel's fields call it from their should-begin answer.
  void BeginEditingTextField(platform::phone::TextField& field);
  void KeyboardWillShow(const platform::phone::Notification& n);
  void KeyboardWillHide(const platform::phone::Notification& n);

  // Chooses and runs the layout hook, then centres the panel on the screen.
  void InterfaceOrientation();

  // Elements; those made on first use are made by their accessor.
  platform::phone::Button* QvBaseBackBtn();
  platform::phone::ImageView* TitleImg() const { return titleImg_.get(); }
  platform::phone::Label* TitleLable();
  platform::phone::Button* BackButton() const { return backButton_.get(); }
  platform::phone::Label* Line() const { return line_.get(); }
  platform::phone::ImageView* BackView();
  platform::phone::RelativeLayout* BaseLayout();
  platform::phone::Button* Closebutton();
  platform::phone::Button* QvBackButton();

  platform::phone::Point OriginCenterPoint() const { return originCenterPoint_; }
  void SetOriginCenterPoint(platform::phone::Point p) { originCenterPoint_ = p; }
  platform::phone::Point CurrentCenterPoint() const { return currentCenterPoint_; }
  bool IsShowKeyboard() const { return isShowKeyboard_; }
  bool IsAreaTextField() const { return isAreaTextField_; }
  platform::phone::Rect CurrentFrame() const { return currentFrame_; }

  // Not owned; the embedding code may set it, the SDK never does.
  QuorvelCallBackDelegate* QVBackDelegate() const { return qvBackDelegate_; }
  void SetQVBackDelegate(QuorvelCallBackDelegate* d) { qvBackDelegate_ = d; }
  // The stack that shows this panel; it sets and clears it.
  ViewManage* ViewManageController() const { return viewManageController_; }
  void SetViewManageController(ViewManage* stack) { viewManageController_ = stack; }
  // That stack, or the shared one when none shows the panel.
  ViewManage& Stack() const;

 protected:
  // The panel's own content; empty in the base.
  virtual void CreateViews() {}
  // Layout hooks: both of the pair call InterfacePortrait in the base, which is empty.
  virtual void InterfacePortraitUpsideDown() { InterfacePortrait(); }
  virtual void InterfacePortraitLandscape() { InterfacePortrait(); }
  virtual void InterfacePortrait() {}
  virtual void ReloadLanguageText();

  // "<PanelClass>.<element>".
  std::string ElementId(const std::string& element) const;
  // Whether the panel was built in the mainland form.
  bool BuiltMainland() const { return mainland_; }
  // Swaps the overseas background image (landscape layouts use another one).
  void SetBackViewImage(const std::string& name);
  // The overseas landscape form's side strip: the landscape background image over the panel's
  // left `width` points at full height.
  void LayoutLandscapeStrip(double width);
  // A rule of that width and height, placed by the caller.
  static platform::phone::RelativeLayout::Rule SizedRule(platform::phone::Dimension width,
                                                         platform::phone::Dimension height);
  // Subclasses that replace a base relation of the overseas form set it here.
  void SetLayoutRule(const std::shared_ptr<platform::phone::View>& child,
                     platform::phone::RelativeLayout::Rule rule);
  std::shared_ptr<platform::phone::View> Shared(platform::phone::View* v) const;

 private:
  void CreateBaseView();
  void ApplyMainlandFrameRule(double w);
  void ApplyOverseasFrameRule(double w, double h);

  bool initialised_ = false;
  bool mainland_ = true;
  std::shared_ptr<platform::phone::Button> qvBaseBackBtn_;
  bool isAreaTextField_ = false;
  std::shared_ptr<platform::phone::ImageView> titleImg_;
  std::shared_ptr<platform::phone::Label> titleLable_;
  std::shared_ptr<platform::phone::Button> backButton_;
  std::shared_ptr<platform::phone::Label> line_;
  std::shared_ptr<platform::phone::ImageView> backView_;
  std::shared_ptr<platform::phone::RelativeLayout> baseLayout_;
  std::shared_ptr<platform::phone::Button> closebutton_;
  std::shared_ptr<platform::phone::Button> qvBackButton_;
  platform::phone::Point originCenterPoint_;
  platform::phone::Point currentCenterPoint_;
  bool isShowKeyboard_ = false;
  platform::phone::Rect currentFrame_;
  QuorvelCallBackDelegate* qvBackDelegate_ = nullptr;
  ViewManage* viewManageController_ = nullptr;

  platform::phone::ObserverToken keyboardShow_;
  platform::phone::ObserverToken keyboardHide_;
  platform::phone::ObserverToken language_;
  base::Subscription orientation_;
};

}  // namespace accountsdk
