#pragma once

// The headless view: a plain object in a tree with a frame, visibility, a tag and an
// identifier, which tests find, read and tap (testing/phone_ui). Nothing is drawn.
//
//   auto card = std::make_shared<View>(Rect{0, 0, 350, 300});
//   card->SetIdentifier("QVBaseView.card");
//   card->GetLayer().cornerRadius = 14;
//   card->SetAutoresizingMask(kFlexibleLeftMargin | kFlexibleRightMargin |
//                             kFlexibleTopMargin | kFlexibleBottomMargin);   // 45: stays centred
//   window->AddSubview(card);
//
// Views are shared objects (std::make_shared); a superview owns its subviews and a subview
// knows its superview only while it is attached. Frames are in the superview's coordinates;
// a view's own coordinates start at its bounds origin (scrolled views move it).
//
// Layout: when a frame's size changes, the subviews follow their autoresizing masks (left 1,
// width 2, right 4, top 8, height 16, bottom 32: flexible parts share the change in proportion
// to their sizes) and then `LayoutSubviews` runs, at once; `SetNeedsLayout` +
// `LayoutIfNeeded` run it on demand.
//
// Hit testing skips hidden, fully transparent and non-interactive views; a disabled control
// takes the touch without acting on it, so nothing under it gets it either. `DeliverTap` hands
// a touch up the chain from the view hit until a control or a tap recognizer takes it.
//
// `Animate` applies the changes at once (after its delay, when it has one: the changes are kept
// until then, so they capture by value) and calls `done` after delay + duration on the main run
// loop's clock. All of it is main-thread only (see ui_thread.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/phone/color.h"
#include "platform/phone/geometry.h"
#include "platform/phone/gesture_recognizer.h"
#include "platform/phone/responder.h"

namespace platform::phone {

class ViewController;
class Window;

enum AutoresizingMask : uint32_t {
  kAutoresizingNone = 0,
  kFlexibleLeftMargin = 1,
  kFlexibleWidth = 2,
  kFlexibleRightMargin = 4,
  kFlexibleTopMargin = 8,
  kFlexibleHeight = 16,
  kFlexibleBottomMargin = 32,
};

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// The drawing layer's properties, kept for tests to read.
struct Layer {
  double cornerRadius = 0;
  double borderWidth = 0;
  Color borderColor = Color::Black();
  bool masksToBounds = false;
  // Bits: top left 1, top right 2, bottom left 4, bottom right 8.
  uint32_t maskedCorners = 15;
  Color shadowColor = Color::Black();
  double shadowOpacity = 0;
  Size shadowOffset{0, -3};
  double shadowRadius = 3;
};

class View : public Responder, public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(Rect frame);
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The class name that DumpTree prints.
  virtual const char* ClassName() const { return "View"; }
  // The text the view shows (a label's text, a button's current title, a secure field's
  // dots), for FindText and DumpTree.
  virtual std::string VisibleText() const { return {}; }

  // Geometry
  Rect Frame() const { return frame_; }
  virtual void SetFrame(Rect frame);
  // The frame is the box the view covers in its superview; the bounds are what its subviews lay
  // out in: the frame's size, its sides swapped while the view is turned a quarter.
  Rect Bounds() const {
    return {boundsOrigin_,
            QuarterTurned() ? Size{frame_.size.height, frame_.size.width} : frame_.size};
  }
  // A turn about the view's centre, in degrees (positive: clockwise on the screen). Turning keeps
  // the centre and the bounds; a quarter turn (±90, ±270) makes the frame their sides swapped.
  // Hit tests and point conversions take no turn into account.
  double Rotation() const { return rotation_; }
  void SetRotation(double degrees);
  bool QuarterTurned() const;
  void SetBoundsOrigin(Point origin) { boundsOrigin_ = origin; }
  Point Center() const { return {frame_.MidX(), frame_.MidY()}; }
  // Moves the frame's origin (never calls SetFrame).
  void SetCenter(Point center);
  virtual Size SizeThatFits(Size available) const;
  void SizeToFit();

  // Appearance
  bool Hidden() const { return hidden_; }
  void SetHidden(bool hidden);
  double Alpha() const { return alpha_; }
  void SetAlpha(double alpha) { alpha_ = alpha; }
  Color BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }
  bool ClipsToBounds() const { return clipsToBounds_; }
  void SetClipsToBounds(bool clips) { clipsToBounds_ = clips; }
  Layer& GetLayer() { return layer_; }
  const Layer& GetLayer() const { return layer_; }
  bool UserInteractionEnabled() const { return userInteraction_; }
  void SetUserInteractionEnabled(bool enabled) { userInteraction_ = enabled; }

  // Identity
  int64_t Tag() const { return tag_; }
  void SetTag(int64_t tag) { tag_ = tag; }
  const std::string& Identifier() const { return identifier_; }
  void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  // What a screen reader says for the view (empty: its own text, if any).
  const std::string& AccessibilityLabel() const { return accessibilityLabel_; }
  void SetAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
  // Depth first, this view first; nullptr when none has the tag.
  View* ViewWithTag(int64_t tag);

  // Tree
  void AddSubview(std::shared_ptr<View> view);
  void InsertSubview(std::shared_ptr<View> view, std::size_t index);
  void RemoveFromSuperview();
  void BringSubviewToFront(View* view);
  void SendSubviewToBack(View* view);
  const std::vector<std::shared_ptr<View>>& Subviews() const { return subviews_; }
  View* Superview() const { return superview_; }
  bool IsDescendantOf(const View* ancestor) const;
  // The window at the root of the tree, or nullptr.
  Window* GetWindow() const;
  // Called after the view moved under a new superview (nullptr: removed).
  virtual void DidMoveToSuperview() {}

  // Layout
  uint32_t GetAutoresizingMask() const { return autoresizingMask_; }
  void SetAutoresizingMask(uint32_t mask) { autoresizingMask_ = mask; }
  bool AutoresizesSubviews() const { return autoresizesSubviews_; }
  void SetAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
  virtual void LayoutSubviews() {}
  void SetNeedsLayout() { needsLayout_ = true; }
  void LayoutIfNeeded();

  // Touches. `point` in this view's coordinates.
  virtual bool PointInside(Point point) const;
  virtual View* HitTest(Point point);
  // Hands a tap on `hit` up the chain; whether something took it.
  static bool DeliverTap(View* hit);
  static bool DeliverLongPress(View* hit);
  // Whether this view takes a tap that reached it (controls act, recognizers fire).
  virtual bool HandleTap();
  virtual bool HandleLongPress();
  void AddGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
  void RemoveGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& GestureRecognizers() const {
    return gestures_;
  }

  // Coordinates. nullptr means the root of this view's tree (the window).
  Point ConvertPointTo(Point point, const View* to) const;
  Point ConvertPointFrom(Point point, const View* from) const;
  Rect ConvertRectTo(Rect rect, const View* to) const;
  Rect ConvertRectFrom(Rect rect, const View* from) const;

  // Responders
  virtual bool CanBecomeFirstResponder() const { return false; }
  virtual bool BecomeFirstResponder();
  virtual bool ResignFirstResponder();
  bool IsFirstResponder() const;
  static View* CurrentFirstResponder();
  // Resigns the first responder if it is this view or inside it. `force` is kept for callers
  // that pass it; the headless fields always agree to end.
  bool EndEditing(bool force);
  Responder* NextResponder() const override;
  // The controller whose root view this is, or nullptr.
  ViewController* OwningController() const { return controller_; }

  static void Animate(double duration, double delay, AnimationCurve curve,
                      const std::function<void()>& changes,
                      std::function<void(bool)> done = nullptr);
  static void Animate(double duration, const std::function<void()>& changes,
                      std::function<void(bool)> done = nullptr);

 protected:
  // While a responder hands over to another, the keyboard stays up.
  static bool SwitchingResponder();
  // Window answers itself.
  virtual Window* AsWindow() { return nullptr; }

 private:
  friend class ViewController;
  void ResizeSubviews(Size oldSize);
  void Attach(std::shared_ptr<View> view, std::size_t index);
  Point ToRoot(Point p) const;
  Point FromRoot(Point p) const;

  Rect frame_;
  double rotation_ = 0;
  Point boundsOrigin_;
  bool hidden_ = false;
  double alpha_ = 1;
  Color backgroundColor_ = Color::Clear();
  bool clipsToBounds_ = false;
  Layer layer_;
  bool userInteraction_ = true;
  int64_t tag_ = 0;
  std::string identifier_;
  std::string accessibilityLabel_;
  uint32_t autoresizingMask_ = kAutoresizingNone;
  bool autoresizesSubviews_ = true;
  bool needsLayout_ = false;
  std::vector<std::shared_ptr<View>> subviews_;
  View* superview_ = nullptr;
  ViewController* controller_ = nullptr;
  std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
};

}  // namespace platform::phone
