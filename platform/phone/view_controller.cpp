/*
 * Loads a controller's root view on demand and stacks presented controllers over a window. The
 * presenter owns the presented controller through presented_, which points back raw through
 * presenting_; Present sets both and TearDownPresented clears both. Completions go through Finish
 * onto the main queue.
 */
#include "platform/phone/view_controller.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/screen.h"
#include "platform/phone/ui_thread.h"
#include "platform/phone/view.h"
#include "platform/phone/window.h"

namespace platform::phone {

namespace {

constexpr double kPresentSeconds = 0.3;

void Finish(bool animated, std::function<void()> done) {
  if (!done) return;
  if (animated) {
    DispatchQueue::Main().After(kPresentSeconds, std::move(done));
  } else {
    DispatchQueue::Main().Async(std::move(done));
  }
}

}  // namespace

ViewController::ViewController() { RequireMainThread("ViewController"); }

ViewController::~ViewController() {
  if (presented_) TearDownPresented();
  if (presenting_ != nullptr && presenting_->presented_.get() == this) {
    presenting_->presented_.reset();  // not reached: the presenter owns us
  }
  // The view is shared and can outlive its controller, so its back pointer must not be left
  // behind.
  if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
}

std::shared_ptr<View> ViewController::LoadView() {
  Screen::Size s = Screen::Bounds();
  return std::make_shared<View>(Rect{0, 0, s.width, s.height});
}

View* ViewController::GetView() { return SharedView().get(); }

std::shared_ptr<View> ViewController::SharedView() {
  RequireMainThread("ViewController::GetView");
  if (!view_) {
    view_ = LoadView();
    if (!view_) view_ = std::make_shared<View>();
    // view_ and this link are set before ViewDidLoad, so an override that calls GetView gets this
    // view and does not start loading again.
    view_->controller_ = this;
    ViewDidLoad();
  }
  return view_;
}

bool ViewController::Present(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> done) {
  RequireMainThread("ViewController::Present");
  auto log = base::GetLogger("ViewController");
  if (!controller || controller.get() == this) {
    log->warn("{}: nothing to present", ClassName());
    return false;
  }
  if (presented_) {
    log->warn("{}: already presents {}, {} is not presented", ClassName(), presented_->ClassName(),
              controller->ClassName());
    return false;
  }
  if (controller->presenting_ != nullptr) {
    log->warn("{}: {} is already presented", ClassName(), controller->ClassName());
    return false;
  }
  // Asks IsViewLoaded first, so a refused call does not load the view as a side effect. Every
  // refusal comes before any state changes, and done is then dropped.
  Window* window = IsViewLoaded() ? view_->GetWindow() : nullptr;
  if (window == nullptr) {
    log->warn("{}: its view is in no window, {} is not presented", ClassName(),
              controller->ClassName());
    return false;
  }
  // Both links are set before SharedView, so ViewDidLoad can already see its presenter. The frame
  // is set next, so ViewWillAppear finds the view at window size but not yet attached.
  presented_ = controller;
  controller->presenting_ = this;
  std::shared_ptr<View> v = controller->SharedView();
  v->SetFrame(window->Bounds());
  controller->ViewWillAppear();
  window->AddSubview(v);
  Finish(animated, std::move(done));
  return true;
}

void ViewController::TearDownPresented() {
  // The local pointer keeps the controller alive through ViewDidDisappear. If A presents B and B
  // presents C, tearing down from A takes C away first, then B.
  std::shared_ptr<ViewController> gone = std::move(presented_);
  presented_.reset();
  if (gone->presented_) gone->TearDownPresented();
  gone->presenting_ = nullptr;
  if (gone->view_) gone->view_->RemoveFromSuperview();
  gone->ViewDidDisappear();
}

void ViewController::Dismiss(bool animated, std::function<void()> done) {
  RequireMainThread("ViewController::Dismiss");
  // A controller that presents and is itself presented only dismisses what is above it and stays.
  // done is scheduled even when there was nothing to dismiss.
  if (presented_) {
    TearDownPresented();
  } else if (presenting_ != nullptr) {
    // Keep this controller alive while its presenter lets go of it.
    std::shared_ptr<ViewController> self = shared_from_this();
    presenting_->TearDownPresented();
  }
  Finish(animated, std::move(done));
}

Responder* ViewController::NextResponder() const {
  if (presenting_ != nullptr) return presenting_;
  return view_ ? view_->Superview() : nullptr;
}

}  // namespace platform::phone
