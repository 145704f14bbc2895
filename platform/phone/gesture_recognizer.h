#pragma once

// Tap and long-press recognizers on headless views. A tap that lands on a view (or a
// non-interactive child of it) and is not taken by a control on the way fires the first
// enabled tap recognizer up the chain; a long press fires the first long-press recognizer.
//
//   auto tap = std::make_shared<GestureRecognizer>(GestureRecognizer::Kind::Tap,
//                                                  [this](GestureRecognizer&) { Close(); });
//   backdrop->AddGestureRecognizer(tap);

#include <functional>
#include <utility>

namespace platform::phone {

class View;

class GestureRecognizer {
 public:
  enum class Kind { Tap, LongPress };
  using Handler = std::function<void(GestureRecognizer&)>;

  GestureRecognizer(Kind kind, Handler handler) : kind_(kind), handler_(std::move(handler)) {}

  Kind GetKind() const { return kind_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  double MinimumPressDuration() const { return minimumPressDuration_; }
  void SetMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
  // The view it is attached to, or nullptr.
  View* GetView() const { return view_; }

  void Fire() {
    if (handler_) handler_(*this);
  }

 private:
  friend class View;
  Kind kind_;
  Handler handler_;
  bool enabled_ = true;
  double minimumPressDuration_ = 0.5;
  View* view_ = nullptr;
};

}  // namespace platform::phone
