/*
 * Finds views in the headless window tree and acts on them for tests. A search turns its root into
 * a list of starting views, then walks each one depth first until a predicate matches. Tap and
 * LongPress decide from the view and its ancestors whether a touch could arrive, while TapAt and
 * TapWhereShown leave that to the window's hit test and so notice something lying on top. Returned
 * pointers are borrowed from the tree and must not outlive the views.
 */
#include "testing/phone_ui/phone_ui.h"

#include <cstdio>
#include <functional>

#include "base/utf16.h"
#include "platform/phone/control.h"
#include "platform/phone/menu_controller.h"
#include "platform/phone/ui_thread.h"

namespace platform::phone::testing_support {

namespace {

std::vector<View*> Roots(View* root) {
  if (root != nullptr) return {root};
  std::vector<View*> out;
  auto windows = Window::Windows();
  // Walked backwards so that the highest window comes first; TopAlert relies on the same order.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) out.push_back(it->get());
  return out;
}

View* FindIn(View* v, const std::function<bool(View&)>& match) {
  if (match(*v)) return v;
  for (auto& child : v->Subviews()) {
    if (View* found = FindIn(child.get(), match)) return found;
  }
  return nullptr;
}

View* FindAny(View* root, const std::function<bool(View&)>& match) {
  for (View* r : Roots(root)) {
    if (View* found = FindIn(r, match)) return found;
  }
  return nullptr;
}

// Tells whether a view stops touches for itself and all below it. UserInteractionEnabled is left
// to the callers, since it means different things for the target (the touch moves to the
// superview) and for an ancestor (the touch is refused). An alpha of 0.005 blocks, 0.02 does not.
bool Blocks(const View& v) {
  if (v.Hidden() || v.Alpha() < 0.01) return true;
  if (auto* c = dynamic_cast<const Control*>(&v); c != nullptr && !c->Enabled()) return true;
  return false;
}

void Walk(View& v, const std::function<void(View&)>& fn) {
  fn(v);
  for (auto& child : v.Subviews()) Walk(*child, fn);
}

std::string Fmt(double d) {
  char buf[32];
  // %g keeps six significant digits: 12.0 prints as 12, and 1234567 as 1.23457e+06, well within
  // the buffer.
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

// State is printed only where it differs from the usual, so a line without "hidden", "alpha=" or
// "disabled" is a visible, opaque, enabled view. A view at depth 2 is indented by four spaces.
void Dump(const View& v, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += v.ClassName();
  if (!v.Identifier().empty()) out += " #" + v.Identifier();
  if (v.Tag() != 0) out += " tag=" + std::to_string(v.Tag());
  Rect f = v.Frame();
  out += " (" + Fmt(f.MinX()) + "," + Fmt(f.MinY()) + "," + Fmt(f.Width()) + "," + Fmt(f.Height()) +
         ")";
  if (v.Hidden()) out += " hidden";
  if (v.Alpha() < 1) out += " alpha=" + Fmt(v.Alpha());
  if (auto* c = dynamic_cast<const Control*>(&v); c != nullptr && !c->Enabled()) {
    out += " disabled";
  }
  std::string text = v.VisibleText();
  if (!text.empty()) out += " \"" + text + "\"";
  out += "\n";
  for (auto& child : v.Subviews()) Dump(*child, depth + 1, out);
}

}  // namespace

View* Find(View* root, std::string_view identifier) {
  return FindAny(root, [&](View& v) { return v.Identifier() == identifier; });
}

View* FindText(View* root, std::string_view text) {
  return FindAny(root, [&](View& v) { return v.VisibleText() == text; });
}

void ForEachView(View* root, const std::function<void(View&)>& fn) {
  for (View* r : Roots(root)) Walk(*r, fn);
}

bool IsOnScreen(const View* view) {
  if (view == nullptr) return false;
  Window* window = view->GetWindow();
  if (window == nullptr) return false;
  for (const View* v = view; v != nullptr; v = v->Superview()) {
    if (v->Hidden() || v->Alpha() < 0.01) return false;
  }
  // Compared with the window's bounds only, not with those of the superviews between.
  Rect inWindow = view->ConvertRectTo(view->Bounds(), nullptr);
  return inWindow.Intersects(window->Bounds());
}

bool Tap(View* view) {
  RequireMainThread("Tap");
  if (view == nullptr || Blocks(*view)) return false;
  for (const View* v = view->Superview(); v != nullptr; v = v->Superview()) {
    if (Blocks(*v) || !v->UserInteractionEnabled()) return false;
  }
  // The loop has shown that every ancestor takes touches, so the superview can stand in: tapping a
  // non-interactive label inside a button taps the button. A non-interactive view without a
  // superview has no target.
  View* target = view->UserInteractionEnabled() ? view : view->Superview();
  if (target == nullptr) return false;
  return View::DeliverTap(target);
}

bool TapAt(Window& window, Point point) {
  RequireMainThread("TapAt");
  View* hit = window.HitTest(point);
  if (hit == nullptr) return false;
  return View::DeliverTap(hit);
}

// True means that something took the tap, not that this view did, so a test should also check the
// effect.
bool TapWhereShown(View* view) {
  RequireMainThread("TapWhereShown");
  if (view == nullptr || !IsOnScreen(view)) return false;
  Window* window = view->GetWindow();
  if (window == nullptr) return false;
  const Rect b = view->Bounds();
  return TapAt(*window, view->ConvertPointTo({b.MidX(), b.MidY()}, window));
}

bool Type(TextField* field, std::string_view text) {
  RequireMainThread("Type");
  if (field == nullptr) return false;
  if (!field->IsFirstResponder() && !field->BecomeFirstResponder()) return false;
  std::size_t pos = 0;
  std::string s(text);
  while (pos < s.size()) {
    std::size_t start = pos;
    // Called only to move pos past one code point; the bytes it passed are then inserted
    // unchanged. "a确" makes two inserts, of one byte and of three.
    base::DecodeUtf8(s, pos);
    if (!field->InsertText(s.substr(start, pos - start))) return false;
  }
  return true;
}

// Reachability is judged as in Tap, so a change to the rules there belongs here too.
bool LongPress(View* view) {
  RequireMainThread("LongPress");
  if (view == nullptr || Blocks(*view)) return false;
  for (const View* v = view->Superview(); v != nullptr; v = v->Superview()) {
    if (Blocks(*v) || !v->UserInteractionEnabled()) return false;
  }
  View* target = view->UserInteractionEnabled() ? view : view->Superview();
  return target != nullptr && View::DeliverLongPress(target);
}

bool TapRow(TableView* table, IndexPath path) {
  if (table == nullptr) return false;
  table->ScrollToRow(path);
  // Looked up only after scrolling; a row that still has no cell gives false.
  TableViewCell* cell = table->CellForRow(path);
  return cell != nullptr && Tap(cell);
}

bool TapRow(TableView* table, int32_t row) { return TapRow(table, IndexPath{0, row}); }

std::vector<std::string> MenuTitles() {
  RequireMainThread("MenuTitles");
  std::vector<std::string> titles;
  const auto& menu = MenuController::Shared();
  if (!menu.IsMenuVisible()) return titles;
  for (const auto& item : menu.MenuItems()) titles.push_back(item.title);
  return titles;
}

bool TapMenuItem(std::string_view title) {
  RequireMainThread("TapMenuItem");
  return MenuController::Shared().PerformItem(title);
}

AlertController* TopAlert() {
  auto windows = Window::Windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    AlertController* found = nullptr;
    // Follows the presented controllers to the end of the chain and keeps the last alert seen, so
    // an alert shown over another wins. A window without one is passed over for the next lower.
    for (ViewController* c = (*it)->RootViewController(); c != nullptr; c = c->Presented()) {
      if (auto* a = dynamic_cast<AlertController*>(c)) found = a;
    }
    if (found != nullptr) return found;
  }
  return nullptr;
}

bool TapAlert(const std::string& title) {
  AlertController* alert = TopAlert();
  return alert != nullptr && alert->TapAction(title);
}

std::string DumpTree(const View* root) {
  std::string out;
  if (root != nullptr) {
    Dump(*root, 0, out);
    return out;
  }
  for (View* r : Roots(nullptr)) Dump(*r, 0, out);
  return out;
}

}  // namespace platform::phone::testing_support
