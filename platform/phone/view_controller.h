#pragma once

// A view controller: owns a root view, loaded once on first use, and presents one other
// controller at a time over itself.
//
//   auto alert = AlertController::Make("提示", "网络问题", AlertController::Style::Alert);
//   if (!top->Present(alert, true, [] { ... })) { ... }   // refused: top already presents one
//   alert->Dismiss(false);
//
// The presented controller's view is put over the whole window of the presenter, above what is
// there. A second `Present` while one is presented is refused (false, logged), as is presenting
// from a controller whose view is in no window or a controller that is already presented
// somewhere. `done` runs 0.3 s later on the main run loop's clock when animated, else on the
// next pump. Dismissing a controller dismisses what it presents too.

#include <functional>
#include <memory>

#include "platform/phone/responder.h"

namespace platform::phone {

class View;

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
 public:
  ViewController();
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  virtual const char* ClassName() const { return "ViewController"; }

  // Loads the view on first use: LoadView, then ViewDidLoad.
  View* GetView();
  std::shared_ptr<View> SharedView();
  bool IsViewLoaded() const { return view_ != nullptr; }

  bool Present(std::shared_ptr<ViewController> controller, bool animated,
               std::function<void()> done = nullptr);
  // On a presenter: dismisses what it presents; on a presented controller: itself.
  void Dismiss(bool animated, std::function<void()> done = nullptr);
  ViewController* Presented() const { return presented_.get(); }
  ViewController* Presenting() const { return presenting_; }

  Responder* NextResponder() const override;

 protected:
  // Makes the root view: by default a plain view the size of the screen.
  virtual std::shared_ptr<View> LoadView();
  virtual void ViewDidLoad() {}
  // Before the controller is shown presented, and after it is taken away.
  virtual void ViewWillAppear() {}
  virtual void ViewDidDisappear() {}

 private:
  void TearDownPresented();

  std::shared_ptr<View> view_;
  std::shared_ptr<ViewController> presented_;
  ViewController* presenting_ = nullptr;
};

}  // namespace platform::phone
