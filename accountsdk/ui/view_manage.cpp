/*
 * Stacks panels over the game on a shared backdrop and keeps the view tree in step with the list
 * of displayed panels. Pushes, pops and SetViews check the thread, change arrayViews_ at once
 * where they touch it, and queue the change to arrayManage_ and the screen. GetTopView and
 * GetViews therefore lag behind HasView until the main queue has run. Queued work ends in
 * ShowOnTop, which makes the backdrop on demand, or in a removal that can drop it.
 * AddOneKeyLoginView and DeleteViewCache bypass the queue, so work queued earlier still runs after
 * them.
 */
#include "accountsdk/ui/view_manage.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/ui/qv_base_view.h"
#include "base/logging.h"
#include "platform/phone/button.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/screen.h"
#include "platform/phone/ui_thread.h"
#include "platform/phone/view_controller.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

base::LoggerPtr ViewManageLog() { return base::GetLogger("ViewManage"); }

// Runs `fn` on the main queue unless the stack has gone meanwhile.
void OnMain(const std::shared_ptr<bool>& alive, std::function<void()> fn) {
  // The callbacks capture a raw this, so the token has to be checked before they run. A weak
  // pointer is held because a shared one would keep the token alive from inside the queue and the
  // check would then always pass.
  std::weak_ptr<bool> weak = alive;
  DispatchQueue::Main().Async([weak, fn = std::move(fn)] {
    if (weak.lock()) fn();
  });
}

}  // namespace

ViewManage& ViewManage::ShareInstance() {
  static ViewManage instance;
  return instance;
}

ViewManage::ViewManage() = default;

ViewManage::~ViewManage() {
  // Panels are shared and may outlive the stack, so their pointer back to it is cleared here.
  for (auto& v : arrayManage_) SetController(*v, nullptr);
}

void ViewManage::SetController(View& panel, ViewManage* stack) {
  // A plain View, such as the carrier page in the tests, has no controller to set and is passed
  // over. A null stack detaches the panel.
  if (auto* base = dynamic_cast<QVBaseView*>(&panel)) base->SetViewManageController(stack);
}

void ViewManage::Show(View& panel) {
  panel.SetHidden(false);
  if (auto* base = dynamic_cast<QVBaseView*>(&panel)) base->PanelShown();
}

void ViewManage::ShowOnTop(const std::shared_ptr<View>& panel, bool hideBeneath) {
  // Runs before the push_back, while back() is still the old top. For a panel pushed on top of
  // itself, this hides it and Show below unhides it again.
  if (hideBeneath && !arrayManage_.empty()) arrayManage_.back()->SetHidden(true);
  arrayManage_.push_back(panel);
  // On a first push PanelShown runs here before the controller is set and before the panel is
  // inside the backdrop, so an override cannot count on either.
  Show(*panel);
  SetController(*panel, this);
  ViewManageLog()->info("sdklog pushView");
  CreateViewTop(*panel);
}

void ViewManage::PushView(std::shared_ptr<View> panel) {
  RequireMainThread("ViewManage::PushView");
  if (!panel) return;
  arrayViews_.push_back(panel);
  // The lambda holds the shared pointer, so the panel lives until it is shown even if the caller
  // lets go of it.
  OnMain(alive_, [this, panel] { ShowOnTop(panel, true); });
}

void ViewManage::AddView(std::shared_ptr<View> panel) {
  RequireMainThread("ViewManage::AddView");
  if (!panel) return;
  // arrayViews_ is left alone, so HasView does not change, and passing false keeps the panel
  // beneath visible.
  OnMain(alive_, [this, panel] { ShowOnTop(panel, false); });
}

void ViewManage::PopView() {
  RequireMainThread("ViewManage::PopView");
  // Cleared during the call and not in the queued part, so the caller sees the flag down at once,
  // even when there is nothing to pop.
  QuorvelSDK::GetInstance().SetIsNoCanCallLogin(false);
  if (!arrayViews_.empty()) arrayViews_.pop_back();
  PopShown();
}

void ViewManage::PopAddedView() {
  RequireMainThread("ViewManage::PopAddedView");
  QuorvelSDK::GetInstance().SetIsNoCanCallLogin(false);
  PopShown();
}

void ViewManage::PopShown() {
  OnMain(alive_, [this] {
    if (!arrayManage_.empty()) {
      // This copy keeps the panel alive while it is detached and dropped from the list, which may
      // hold the last other reference.
      std::shared_ptr<View> top = arrayManage_.back();
      SetController(*top, nullptr);
      top->SetHidden(true);
      top->RemoveFromSuperview();
      arrayManage_.pop_back();
      if (!arrayManage_.empty()) {
        View& now = *arrayManage_.back();
        Show(now);
        // AddOneKeyLoginView does not put the page inside the backdrop, so a backdrop left in
        // place could still lie over it and take its touches.
        if (now.Tag() == kOneKeyLoginTag) DropBackdrop();
      }
    }
    if (arrayManage_.empty()) DropBackdrop();
  });
}

void ViewManage::PopAllViews() {
  RequireMainThread("ViewManage::PopAllViews");
  QuorvelSDK::GetInstance().SetIsNoCanCallLogin(false);
  arrayViews_.clear();
  // A push made after this call is queued behind this work, so its panel survives the clearing and
  // gets a new backdrop.
  OnMain(alive_, [this] {
    if (!arrayManage_.empty()) {
      for (auto& v : arrayManage_) v->RemoveFromSuperview();
      SetController(*arrayManage_.back(), nullptr);
      arrayManage_.back()->SetHidden(true);
      // The panels beneath the top one leave the stack too.
      for (auto& v : arrayManage_) SetController(*v, nullptr);
      arrayManage_.clear();
    }
    DropBackdrop();
  });
}

void ViewManage::SetViews(std::vector<std::shared_ptr<View>> panels) {
  RequireMainThread("ViewManage::SetViews");
  // Nulls are removed before either list takes the panels, since the loops below dereference each
  // entry.
  std::erase(panels, nullptr);
  arrayViews_ = panels;
  OnMain(alive_, [this, panels] {
    // Old panels are detached before the new list is installed. A panel that is in both lists thus
    // gets its controller and its place in the backdrop back in the second loop.
    for (auto& v : arrayManage_) {
      v->SetHidden(true);
      v->RemoveFromSuperview();
      SetController(*v, nullptr);
    }
    arrayManage_ = panels;
    for (auto& v : arrayManage_) {
      v->SetHidden(true);
      SetController(*v, this);
      CreateViewTop(*v);
    }
    if (!arrayManage_.empty()) Show(*arrayManage_.back());
  });
}

View* ViewManage::GetTopView() const {
  RequireMainThread("ViewManage::GetTopView");
  return arrayManage_.empty() ? nullptr : arrayManage_.back().get();
}

void ViewManage::ReloadView() {
  RequireMainThread("ViewManage::ReloadView");
  OnMain(alive_, [this] {
    if (arrayManage_.empty()) return;
    View* top = arrayManage_.back().get();
    for (auto& v : arrayManage_) {
      // Stops at the top panel so that it is not hidden; Show then calls its PanelShown again.
      if (v.get() == top) break;
      v->SetHidden(true);
    }
    Show(*top);
  });
}

void ViewManage::SetTopView() {
  RequireMainThread("ViewManage::SetTopView");
  if (arrayManage_.empty()) return;
  View* top = arrayManage_.back().get();
  // Works at once on the order inside the parent view and leaves both lists as they are. A top
  // panel without a parent is left alone.
  if (View* parent = top->Superview()) parent->BringSubviewToFront(top);
}

bool ViewManage::HasView() const {
  RequireMainThread("ViewManage::HasView");
  return !arrayViews_.empty();
}

void ViewManage::AddOneKeyLoginView(std::shared_ptr<View> view) {
  RequireMainThread("ViewManage::AddOneKeyLoginView");
  if (!view) return;
  // Both lists change immediately, with no centring, hiding or attaching: the caller places the
  // page on the screen itself.
  arrayViews_.push_back(view);
  arrayManage_.push_back(view);
}

void ViewManage::DeleteViewCache() {
  RequireMainThread("ViewManage::DeleteViewCache");
  arrayViews_.clear();
  arrayManage_.clear();
}

void ViewManage::CreateViewTop(View& panel) {
  ViewManageLog()->info("sdklog createViewTop");
  Screen::Size s = Screen::Bounds();
  // For a landscape game on a 375 by 667 screen this gives (333.5, 187.5), whichever way the
  // screen currently reports its sides.
  Point centre = QVBaseView::IsLandscapeGame()
                     ? Point{std::max(s.width, s.height) / 2, std::min(s.width, s.height) / 2}
                     : Point{s.width / 2, s.height / 2};
  panel.SetCenter(centre);
  if (auto* base = dynamic_cast<QVBaseView*>(&panel)) base->SetOriginCenterPoint(centre);
  // Four flexible margins with fixed width and height keep the panel's size and let its centre
  // follow the backdrop when that is resized.
  panel.SetAutoresizingMask(kFlexibleLeftMargin | kFlexibleTopMargin | kFlexibleRightMargin |
                            kFlexibleBottomMargin);
  View* backdrop = GetAlphaView();
  backdrop->SetAutoresizesSubviews(true);
  // shared_from_this requires that the panel is already owned by a shared_ptr.
  backdrop->AddSubview(panel.shared_from_this());
}

View* ViewManage::GetAlphaView() {
  if (alphaView_) return alphaView_.get();
  ViewManageLog()->info("sdklog getAlphaView");
  Screen::Size s = Screen::Bounds();
  // A square on the longer side, 667 for 375 by 667, still covers the screen after a rotation.
  double side = std::max(s.width, s.height);
  ViewController* top = GameViewUtil::ActivityViewController();
  alphaView_ = std::make_shared<View>(Rect{0, 0, side, side});
  alphaView_->SetIdentifier("ViewManage.backdrop");
  alphaView_->SetBackgroundColor(Color::White(0.5, 0.4));
  alphaView_->SetUserInteractionEnabled(true);
  alphaView_->SetAutoresizingMask(kFlexibleWidth | kFlexibleHeight);
  auto button = Button::Make();
  button->SetIdentifier("ViewManage.backdropButton");
  button->SetFrame({0, 0, side, side});
  button->SetBackgroundColor(Color::Clear());
  // The handler is empty on purpose of the layout: the button fills the backdrop beneath the
  // panels and takes the touches that miss them.
  button->AddTarget(kControlEventTouchUpInside, [this](Control&) { BtnClick(); });
  alphaView_->AddSubview(button);
  if (top != nullptr) {
    top->GetView()->SetAutoresizesSubviews(true);
    top->GetView()->AddSubview(alphaView_);
  } else {
    ViewManageLog()->warn("no view controller to show the panels on");
  }
  return alphaView_.get();
}

void ViewManage::DropBackdrop() {
  if (!alphaView_) return;
  // Panels inside leave the screen with the backdrop, but arrayManage_ still owns those it lists.
  // The next GetAlphaView builds a new one.
  alphaView_->RemoveFromSuperview();
  alphaView_.reset();
}

void ViewManage::ResetForTesting() {
  for (auto& v : arrayManage_) {
    SetController(*v, nullptr);
    v->RemoveFromSuperview();
  }
  arrayManage_.clear();
  arrayViews_.clear();
  DropBackdrop();
  // Replacing the token expires the weak pointers in work already queued, so a push left over from
  // one test does nothing in the next.
  alive_ = std::make_shared<bool>(true);
}

}  // namespace accountsdk
