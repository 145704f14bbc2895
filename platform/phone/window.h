#pragma once

// A window: the root of a view tree, with a level, a root view controller and the key state.
// The application's windows are those made visible, in level order (lowest first).
//
//   auto window = std::make_shared<Window>(Rect{0, 0, 375, 667});
//   window->SetRootViewController(game);
//   window->MakeKeyAndVisible();
//   Window::KeyWindow();   // window.get()
//
// `Snapshot` draws nothing: it answers a white bitmap of the size asked (the screen capture
// of the action dispatcher only needs an image).

#include <memory>
#include <vector>

#include "platform/phone/view.h"

namespace platform::phone {

class Image;

class Window : public View {
 public:
  static constexpr double kLevelNormal = 0;
  static constexpr double kLevelAlert = 2000;

  explicit Window(Rect frame);
  ~Window() override;
  const char* ClassName() const override { return "Window"; }

  double Level() const { return level_; }
  void SetLevel(double level) { level_ = level; }

  ViewController* RootViewController() const { return root_.get(); }
  std::shared_ptr<ViewController> SharedRootViewController() const { return root_; }
  // Puts the controller's view in the window, filling it, in place of the previous root's.
  void SetRootViewController(std::shared_ptr<ViewController> controller);

  void MakeKey();
  void MakeKeyAndVisible();
  bool IsKey() const;

  std::shared_ptr<const Image> Snapshot(Size size, double scale) const;

  // The key window, or nullptr.
  static Window* KeyWindow();
  static std::vector<std::shared_ptr<Window>> Windows();
  // Forgets every window (between tests).
  static void ResetForTesting();

 protected:
  Window* AsWindow() override { return this; }

 private:
  double level_ = kLevelNormal;
  std::shared_ptr<ViewController> root_;
};

}  // namespace platform::phone
