/*
 * Keeps a tree of views consistent while frames, parents, touches and the first responder change.
 * A superview holds shared pointers to its subviews and they point back with raw ones, so
 * attaching, removing and destroying must update both sides. A new bounds size travels down from
 * SetFrame through ResizeSubviews into the SetFrame of each child with a mask, and LayoutSubviews
 * follows. Touches go both ways: HitTest descends to the view hit, and DeliverTap climbs from it.
 * The first responder is one raw pointer for the whole process, which hiding, removing or
 * destroying a view has to release.
 */
#include "platform/phone/view.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/ui_thread.h"
#include "platform/phone/view_controller.h"

namespace platform::phone {

namespace {

View* firstResponder = nullptr;
bool switchingResponder = false;

// One axis of the autoresizing rule: the flexible parts among (margin before, size, margin
// after) share the change of the superview's extent in proportion to their current sizes, or
// equally when those are all zero.
void ResizeAxis(double oldExtent, double newExtent, bool flexBefore, bool flexSize, bool flexAfter,
                double& origin, double& size) {
  // Example: the extent grows from 100 to 200 with origin 10, size 50 and both margins flexible.
  // The margins 10 and 40 total 50, so the origin gains 100 * 10 / 50 = 20 and becomes 30. The
  // trailing margin's share is not stored; it is whatever remains, here 120.
  double before = origin;
  double after = oldExtent - origin - size;
  double delta = newExtent - oldExtent;
  int count = (flexBefore ? 1 : 0) + (flexSize ? 1 : 0) + (flexAfter ? 1 : 0);
  if (count == 0 || delta == 0) return;
  double total = (flexBefore ? before : 0) + (flexSize ? size : 0) + (flexAfter ? after : 0);
  auto share = [&](double part) { return total != 0 ? delta * part / total : delta / count; };
  double newBefore = flexBefore ? before + share(before) : before;
  double newSize = flexSize ? size + share(size) : size;
  origin = newBefore;
  size = newSize;
}

}  // namespace

View::View() { RequireMainThread("View"); }

View::View(Rect frame) : frame_(frame) { RequireMainThread("View"); }

// Subviews and recognizers are shared and may outlive this view, so their raw back pointers are
// cleared here.
View::~View() {
  if (firstResponder == this) firstResponder = nullptr;
  for (auto& child : subviews_) child->superview_ = nullptr;
  for (auto& g : gestures_) g->view_ = nullptr;
}

void View::SetFrame(Rect frame) {
  RequireMainThread("View::SetFrame");
  // Taken before frame_ changes, because Bounds() is computed from it. A frame that only moves
  // leaves the bounds size equal and causes no layout.
  Size old = Bounds().size;
  frame_ = frame;
  if (old != Bounds().size) {
    if (autoresizesSubviews_) ResizeSubviews(old);
    // Cleared before the call, so a SetNeedsLayout made inside LayoutSubviews survives for the
    // next LayoutIfNeeded.
    needsLayout_ = false;
    LayoutSubviews();
  }
}

void View::SetCenter(Point center) {
  // Moves the view only: no layout, and not through SetFrame, which subclasses may override
  // with rules of their own.
  RequireMainThread("View::SetCenter");
  frame_.origin = {center.x - frame_.size.width / 2, center.y - frame_.size.height / 2};
}

// The comparison is exact: -270 gives 270 mod 180 = 90 and counts, while 90.5 does not.
bool View::QuarterTurned() const { return std::fmod(std::fabs(rotation_), 180.0) == 90.0; }

void View::SetRotation(double degrees) {
  RequireMainThread("View::SetRotation");
  // Bounds depend on rotation_, so they must be read before it is replaced. Example: a frame at
  // (0, 0) of 100 by 40 has its centre at (50, 20); turned by 90 it becomes (30, -30) of 40 by
  // 100, while the bounds stay 100 by 40. That is why no layout is run.
  const Size bounds = Bounds().size;
  const Point centre = Center();
  rotation_ = degrees;
  const Size covered = QuarterTurned() ? Size{bounds.height, bounds.width} : bounds;
  frame_ = {{centre.x - covered.width / 2, centre.y - covered.height / 2}, covered};
}

Size View::SizeThatFits(Size) const { return frame_.size; }

void View::SizeToFit() {
  Size s = SizeThatFits({0, 0});
  SetFrame({frame_.origin, s});
}

void View::SetHidden(bool hidden) {
  RequireMainThread("View::SetHidden");
  hidden_ = hidden;
  // Focus must not stay inside a hidden subtree. Showing the view again does not give it back.
  if (hidden && firstResponder != nullptr &&
      (firstResponder == this || firstResponder->IsDescendantOf(this))) {
    firstResponder->ResignFirstResponder();
  }
}

View* View::ViewWithTag(int64_t tag) {
  if (tag_ == tag) return this;
  for (auto& child : subviews_) {
    if (View* v = child->ViewWithTag(tag)) return v;
  }
  return nullptr;
}

void View::AddSubview(std::shared_ptr<View> view) { Attach(std::move(view), subviews_.size()); }

void View::InsertSubview(std::shared_ptr<View> view, std::size_t index) {
  Attach(std::move(view), index);
}

void View::Attach(std::shared_ptr<View> view, std::size_t index) {
  RequireMainThread("View::AddSubview");
  // IsDescendantOf(view) is true when the new child is an ancestor of this view; attaching it
  // would close a loop, and the walks up superview_ would not end.
  if (!view || view.get() == this || IsDescendantOf(view.get())) {
    base::GetLogger("View")->warn("refused to add a view under itself or nothing");
    return;
  }
  if (view->superview_ == this) {
    // Moving within the same superview: take it out first, keep it alive meanwhile.
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    std::size_t at = static_cast<std::size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // The index counts positions before the removal. In [A, B, C], moving A to index 3 erases slot
    // 0, lowers the index to 2 and gives [B, C, A].
    if (index > at) --index;
  } else if (view->superview_ != nullptr) {
    // Coming from another superview, the view gets DidMoveToSuperview twice: here with no
    // superview, then again under the new one.
    view->RemoveFromSuperview();
  }
  index = std::min(index, subviews_.size());
  view->superview_ = this;
  View* raw = view.get();
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
  raw->DidMoveToSuperview();
}

void View::RemoveFromSuperview() {
  RequireMainThread("View::RemoveFromSuperview");
  View* parent = superview_;
  if (parent == nullptr) return;
  // This has to happen while superview_ is still set, since IsDescendantOf finds a responder by
  // walking those links.
  if (firstResponder != nullptr &&
      (firstResponder == this || firstResponder->IsDescendantOf(this))) {
    firstResponder->ResignFirstResponder();
  }
  auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                         [this](const std::shared_ptr<View>& v) { return v.get() == this; });
  // Keep this view alive until it has been told it moved.
  std::shared_ptr<View> keep = *it;
  parent->subviews_.erase(it);
  superview_ = nullptr;
  DidMoveToSuperview();
}

void View::BringSubviewToFront(View* view) {
  if (view == nullptr || view->superview_ != this) return;
  // Attach treats this as a move within the same superview, so the view is not removed first and a
  // responder inside it keeps its focus.
  AddSubview(view->shared_from_this());
}

void View::SendSubviewToBack(View* view) {
  if (view == nullptr || view->superview_ != this) return;
  InsertSubview(view->shared_from_this(), 0);
}

bool View::IsDescendantOf(const View* ancestor) const {
  for (const View* v = this; v != nullptr; v = v->superview_) {
    if (v == ancestor) return true;
  }
  return false;
}

// Only the root is asked, so a tree whose root is not a window yields nullptr.
Window* View::GetWindow() const {
  View* v = const_cast<View*>(this);
  while (v->superview_ != nullptr) v = v->superview_;
  return v->AsWindow();
}

void View::LayoutIfNeeded() {
  if (!needsLayout_) return;
  needsLayout_ = false;
  LayoutSubviews();
}

// Runs after frame_ has changed: oldSize is the former bounds size and Bounds() already the new
// one. Children without a mask keep their frames, and SetFrame carries the change further down for
// the others.
void View::ResizeSubviews(Size oldSize) {
  for (auto& child : subviews_) {
    uint32_t m = child->autoresizingMask_;
    if (m == kAutoresizingNone) continue;
    Rect f = child->frame_;
    const Size size = Bounds().size;
    ResizeAxis(oldSize.width, size.width, m & kFlexibleLeftMargin, m & kFlexibleWidth,
               m & kFlexibleRightMargin, f.origin.x, f.size.width);
    ResizeAxis(oldSize.height, size.height, m & kFlexibleTopMargin, m & kFlexibleHeight,
               m & kFlexibleBottomMargin, f.origin.y, f.size.height);
    child->SetFrame(f);
  }
}

bool View::PointInside(Point point) const { return Bounds().Contains(point); }

View* View::HitTest(Point point) {
  if (hidden_ || !userInteraction_ || alpha_ < 0.01) return nullptr;
  if (!PointInside(point)) return nullptr;
  // Later subviews lie in front, so the search runs backwards. Because PointInside was checked
  // first, a child's part outside this view's bounds gets no touch.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    View* child = it->get();
    // Example: for a child at (10, 20) whose bounds origin is (0, 50), the point (15, 30) becomes
    // (5, 60).
    Point local{point.x - child->frame_.origin.x + child->boundsOrigin_.x,
                point.y - child->frame_.origin.y + child->boundsOrigin_.y};
    if (View* hit = child->HitTest(local)) return hit;
  }
  return this;
}

// At most one recognizer fires per tap: the earliest added that is an enabled tap recognizer.
// Returning false lets DeliverTap try the superview.
bool View::HandleTap() {
  for (auto& g : gestures_) {
    if (g->GetKind() == GestureRecognizer::Kind::Tap && g->Enabled()) {
      g->Fire();
      return true;
    }
  }
  return false;
}

bool View::HandleLongPress() {
  for (auto& g : gestures_) {
    if (g->GetKind() == GestureRecognizer::Kind::LongPress && g->Enabled()) {
      g->Fire();
      return true;
    }
  }
  return false;
}

bool View::DeliverTap(View* hit) {
  RequireMainThread("View::DeliverTap");
  // A handler may remove the views it passes; hold the chain alive.
  for (View* v = hit; v != nullptr; v = v->superview_) {
    // For a view not owned by a shared_ptr, lock() gives null, where shared_from_this would throw.
    std::shared_ptr<View> keep = v->weak_from_this().lock();
    if (v->HandleTap()) return true;
  }
  return false;
}

bool View::DeliverLongPress(View* hit) {
  RequireMainThread("View::DeliverLongPress");
  for (View* v = hit; v != nullptr; v = v->superview_) {
    std::shared_ptr<View> keep = v->weak_from_this().lock();
    if (v->HandleLongPress()) return true;
  }
  return false;
}

void View::AddGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
  if (!recognizer) return;
  // A recognizer belongs to one view at a time. Adding it again to the same view moves it to the
  // end of the firing order.
  if (recognizer->view_ != nullptr) recognizer->view_->RemoveGestureRecognizer(recognizer.get());
  recognizer->view_ = this;
  gestures_.push_back(std::move(recognizer));
}

void View::RemoveGestureRecognizer(const GestureRecognizer* recognizer) {
  auto it = std::find_if(gestures_.begin(), gestures_.end(),
                         [&](const auto& g) { return g.get() == recognizer; });
  if (it == gestures_.end()) return;
  (*it)->view_ = nullptr;
  gestures_.erase(it);
}

// The root's own frame is left out, so the result is in the root's coordinates. FromRoot subtracts
// the same offsets and is the exact counterpart.
Point View::ToRoot(Point p) const {
  for (const View* v = this; v->superview_ != nullptr; v = v->superview_) {
    p.x += v->frame_.origin.x - v->boundsOrigin_.x;
    p.y += v->frame_.origin.y - v->boundsOrigin_.y;
  }
  return p;
}

Point View::FromRoot(Point p) const {
  for (const View* v = this; v->superview_ != nullptr; v = v->superview_) {
    p.x -= v->frame_.origin.x - v->boundsOrigin_.x;
    p.y -= v->frame_.origin.y - v->boundsOrigin_.y;
  }
  return p;
}

// Goes through the root, so both views must be in the same tree for the result to mean anything.
Point View::ConvertPointTo(Point point, const View* to) const {
  Point root = ToRoot(point);
  return to != nullptr ? to->FromRoot(root) : root;
}

Point View::ConvertPointFrom(Point point, const View* from) const {
  Point root = from != nullptr ? from->ToRoot(point) : point;
  return FromRoot(root);
}

Rect View::ConvertRectTo(Rect rect, const View* to) const {
  return {ConvertPointTo(rect.origin, to), rect.size};
}

Rect View::ConvertRectFrom(Rect rect, const View* from) const {
  return {ConvertPointFrom(rect.origin, from), rect.size};
}

bool View::BecomeFirstResponder() {
  RequireMainThread("View::BecomeFirstResponder");
  if (!CanBecomeFirstResponder()) return false;
  if (firstResponder == this) return true;
  if (firstResponder != nullptr) {
    // The flag is up only during the old responder's resignation, so that an override can tell a
    // handover from a plain end of editing. If it refuses, it keeps the focus and this view does
    // not get it.
    switchingResponder = true;
    bool resigned = firstResponder->ResignFirstResponder();
    switchingResponder = false;
    if (!resigned) return false;
  }
  firstResponder = this;
  return true;
}

// Returns true even when this view was not the first responder; someone else's focus is left
// alone.
bool View::ResignFirstResponder() {
  RequireMainThread("View::ResignFirstResponder");
  if (firstResponder == this) firstResponder = nullptr;
  return true;
}

bool View::IsFirstResponder() const { return firstResponder == this; }

View* View::CurrentFirstResponder() { return firstResponder; }

bool View::SwitchingResponder() { return switchingResponder; }

bool View::EndEditing(bool) {
  if (firstResponder == nullptr) return false;
  if (firstResponder != this && !firstResponder->IsDescendantOf(this)) return false;
  return firstResponder->ResignFirstResponder();
}

// From a controller's root view the chain passes to the controller, whose own NextResponder
// continues with the presenter or the view's superview.
Responder* View::NextResponder() const {
  if (controller_ != nullptr) return controller_;
  return superview_;
}

void View::Animate(double duration, double delay, AnimationCurve,
                   const std::function<void()>& changes, std::function<void(bool)> done) {
  RequireMainThread("View::Animate");
  // What a delayed animation changes shows only once its delay has passed: until then the view
  // stays where it is (a banner held down for a while, then sent back).
  if (changes && delay > 0) {
    // The function is copied because the caller's reference may be gone when the delay ends.
    DispatchQueue::Main().After(delay, [changes] { changes(); });
  } else if (changes) {
    changes();
  }
  if (!done) return;
  // Negative times count as zero. With delay 0.5 and duration 0.3, done is scheduled for 0.8 s;
  // with a total of zero it is still queued and not called from within Animate.
  double total = std::max(0.0, duration) + std::max(0.0, delay);
  if (total > 0) {
    DispatchQueue::Main().After(total, [done = std::move(done)] { done(true); });
  } else {
    DispatchQueue::Main().Async([done = std::move(done)] { done(true); });
  }
}

void View::Animate(double duration, const std::function<void()>& changes,
                   std::function<void(bool)> done) {
  Animate(duration, 0, AnimationCurve::EaseInOut, changes, std::move(done));
}

}  // namespace platform::phone
