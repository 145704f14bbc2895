/*
 * Builds the alert's views and routes button taps to the actions' handlers. The backdrop is made
 * once when the view loads, while the card is thrown away and laid out again from title, message
 * and actions whenever an action is added after that. A button tap and a direct TapAction call
 * take the same path: find the action by title, dismiss, then run its handler.
 */
#include "platform/phone/alert_controller.h"

#include "platform/phone/button.h"
#include "platform/phone/label.h"
#include "platform/phone/screen.h"
#include "platform/phone/ui_thread.h"

namespace platform::phone {

namespace {
constexpr double kCardWidth = 270;
constexpr double kRowHeight = 44;
}  // namespace

std::shared_ptr<AlertController> AlertController::Make(std::optional<std::string> title,
                                                       std::optional<std::string> message,
                                                       Style style) {
  return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

AlertController::AlertController(std::optional<std::string> title,
                                 std::optional<std::string> message, Style style)
    : title_(std::move(title)), message_(std::move(message)), style_(style) {}

void AlertController::AddAction(AlertAction action) {
  RequireMainThread("AlertController::AddAction");
  actions_.push_back(std::move(action));
  // Before the view is loaded there is nothing to refresh; ViewDidLoad builds the card with the
  // actions gathered so far.
  if (IsViewLoaded()) Rebuild();
}

bool AlertController::TapAction(const std::string& title) {
  RequireMainThread("AlertController::TapAction");
  for (const AlertAction& a : actions_) {
    if (a.title != title) continue;
    // The action is copied because the handler may add actions to this controller, which could
    // reallocate actions_ and leave the reference dangling.
    AlertAction chosen = a;
    // Dismissing may drop the last outside reference, so this one keeps the controller alive until
    // the handler returns. It needs a controller owned by a shared_ptr, as Make provides.
    std::shared_ptr<ViewController> keep = shared_from_this();
    Dismiss(false);
    if (chosen.handler) chosen.handler(chosen);
    return true;
  }
  return false;
}

std::shared_ptr<View> AlertController::LoadView() {
  Screen::Size s = Screen::Bounds();
  auto backdrop = std::make_shared<View>(Rect{0, 0, s.width, s.height});
  backdrop->SetIdentifier("AlertController.backdrop");
  backdrop->SetBackgroundColor(Color::White(0, 0.4));
  backdrop->SetAutoresizingMask(kFlexibleWidth | kFlexibleHeight);
  return backdrop;
}

void AlertController::ViewDidLoad() { Rebuild(); }

// Stacks the card from top to bottom, with y as the running height. With one 20-point title and
// two actions, y goes 20, 48, 60, 148, and in a 320 by 480 root the card lands at (25, 166).
void AlertController::Rebuild() {
  View* root = GetView();
  if (card_) card_->RemoveFromSuperview();
  card_ = std::make_shared<View>();
  card_->SetIdentifier("AlertController.card");
  card_->SetBackgroundColor(Color::WhiteColor());
  card_->GetLayer().cornerRadius = 13;
  double y = 20;
  auto addLabel = [&](const std::string& text, const char* id, Font font) {
    auto l = std::make_shared<Label>();
    l->SetIdentifier(id);
    l->SetText(text);
    l->SetFont(std::move(font));
    l->SetNumberOfLines(0);
    l->SetTextAlignment(TextAlignment::Center);
    // The text wraps within 238 points, the card's width less 16 on each side, and the measured
    // height decides where the next item starts.
    Size sz = l->SizeThatFits({kCardWidth - 32, 0});
    l->SetFrame({16, y, kCardWidth - 32, sz.height});
    y += sz.height + 8;
    card_->AddSubview(l);
  };
  if (title_) addLabel(*title_, "AlertController.title", Font::BoldSystem(17));
  if (message_) addLabel(*message_, "AlertController.message", Font::System(13));
  y += 12;
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    auto b = Button::Make(Button::Type::System);
    b->SetIdentifier("AlertController.action");
    b->SetTag(static_cast<int64_t>(i));
    b->SetTitle(actions_[i].title, kControlStateNormal);
    b->SetFrame({0, y, kCardWidth, kRowHeight});
    std::string title = actions_[i].title;
    b->AddTarget(kControlEventTouchUpInside, [this, title](Control&) { TapAction(title); });
    card_->AddSubview(b);
    y += kRowHeight;
  }
  Rect b = root->Bounds();
  card_->SetFrame({(b.Width() - kCardWidth) / 2, (b.Height() - y) / 2, kCardWidth, y});
  // Flexible margins on all four sides keep the card centred when the root changes size.
  card_->SetAutoresizingMask(kFlexibleLeftMargin | kFlexibleRightMargin | kFlexibleTopMargin |
                             kFlexibleBottomMargin);
  root->AddSubview(card_);
}

}  // namespace platform::phone
