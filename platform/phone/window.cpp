/*
 * Keeps a process-wide list of windows and the key window, both as weak pointers, so registering a
 * window does not keep it alive. MakeKey is what enters a window into the list; one never made key
 * is absent from Windows(). Setting a root controller swaps its view in at the bottom of the
 * window's subviews.
 */
#include "platform/phone/window.h"

#include <algorithm>

#include "platform/phone/image.h"
#include "platform/phone/ui_thread.h"
#include "platform/phone/view_controller.h"

namespace platform::phone {

namespace {

struct WindowRegistry {
  std::vector<std::weak_ptr<Window>> windows;
  std::weak_ptr<Window> key;
};

WindowRegistry& TheRegistry() {
  static WindowRegistry registry;
  return registry;
}

void Register(const std::shared_ptr<Window>& w) {
  auto& list = TheRegistry().windows;
  std::erase_if(list, [](const std::weak_ptr<Window>& p) { return p.expired(); });
  for (auto& p : list) {
    if (p.lock() == w) return;
  }
  list.push_back(w);
}

}  // namespace

Window::Window(Rect frame) : View(frame) {}

Window::~Window() = default;

void Window::SetRootViewController(std::shared_ptr<ViewController> controller) {
  RequireMainThread("Window::SetRootViewController");
  // The loaded check keeps the old controller from building a view just to remove it.
  if (root_ && root_->IsViewLoaded()) root_->GetView()->RemoveFromSuperview();
  root_ = std::move(controller);
  if (!root_) return;
  std::shared_ptr<View> v = root_->SharedView();
  v->SetFrame(Bounds());
  // Index 0 puts it behind views already there, such as presented ones.
  InsertSubview(v, 0);
}

void Window::MakeKey() {
  RequireMainThread("Window::MakeKey");
  // Needs a window already owned by a shared_ptr, so this cannot run from the constructor.
  auto self = std::static_pointer_cast<Window>(shared_from_this());
  Register(self);
  TheRegistry().key = self;
}

void Window::MakeKeyAndVisible() {
  SetHidden(false);
  MakeKey();
}

bool Window::IsKey() const { return TheRegistry().key.lock().get() == this; }

std::shared_ptr<const Image> Window::Snapshot(Size size, double scale) const {
  return Image::Filled(size, scale, Color::WhiteColor());
}

Window* Window::KeyWindow() { return TheRegistry().key.lock().get(); }

std::vector<std::shared_ptr<Window>> Window::Windows() {
  std::vector<std::shared_ptr<Window>> out;
  for (auto& p : TheRegistry().windows) {
    if (auto w = p.lock()) out.push_back(std::move(w));
  }
  // Stable, so windows of equal level keep their order of registration.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a->Level() < b->Level(); });
  return out;
}

void Window::ResetForTesting() {
  TheRegistry().windows.clear();
  TheRegistry().key.reset();
}

}  // namespace platform::phone
