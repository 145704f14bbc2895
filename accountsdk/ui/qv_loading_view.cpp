/*
 * Shows and removes a full-screen dimmed layer with a spinner and a text on the current view
 * controller's view. Both calls only queue a block on the main queue, so they return before the
 * screen changes. They share no stored pointer: the hide finds the layer again by the tag the show
 * gave it.
 */
#include "accountsdk/ui/qv_loading_view.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/ui/qv_base_view.h"
#include "base/logging.h"
#include "platform/phone/activity_indicator.h"
#include "platform/phone/button.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/label.h"
#include "platform/phone/screen.h"
#include "platform/phone/view_controller.h"

namespace accountsdk {

using namespace platform::phone;

void QVLoadingView::ShowLoadingView(const std::string& text) {
  // The text is captured by value, since the caller's string may be gone when the block runs.
  DispatchQueue::Main().Async([text] {
    Screen::Size s = Screen::Bounds();
    double a = s.width;
    double b = s.height;
    // A landscape game gets the long side as width whatever way the screen reports itself: 375 ×
    // 667 gives a = 667 and b = 375.
    if (QVBaseView::IsLandscapeGame()) {
      a = std::max(s.width, s.height);
      b = std::min(s.width, s.height);
    }
    const double ha = static_cast<float>(a / 2);
    const double hb = static_cast<float>(b / 2);
    auto layer = std::make_shared<View>(Rect{0, 0, a, b});
    layer->SetIdentifier("QVLoadingView.layer");
    layer->SetBackgroundColor(Color::White(0.5, 0.4));
    layer->SetUserInteractionEnabled(true);
    layer->SetAutoresizingMask(kFlexibleWidth | kFlexibleHeight);
    layer->SetTag(kTag);
    // The button covers the whole layer and its handler is empty, so a tap ends here.
    auto button = Button::Make();
    button->SetIdentifier("QVLoadingView.button");
    button->SetFrame({0, 0, a, b});
    button->SetCenter({ha, hb});
    button->AddTarget(kControlEventTouchUpInside, [](Control&) { BtnClick(); });
    layer->AddSubview(button);
    auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicator::Style::WhiteLarge);
    spinner->SetIdentifier("QVLoadingView.indicator");
    spinner->SetFrame({0, 0, 36, 36});
    spinner->SetCenter({ha, hb - 20});
    spinner->StartAnimating();
    layer->AddSubview(spinner);
    auto label = std::make_shared<Label>(Rect{0, 0, a, 200});
    label->SetIdentifier("QVLoadingView.label");
    label->SetCenter({ha, hb + 20});
    label->SetText(text);
    label->SetTextAlignment(TextAlignment::Center);
    label->SetTextColor(Color::WhiteColor());
    label->SetFont(Font::System(15));
    layer->AddSubview(label);
    // The controller is looked up when the block runs, not when the caller asked. With none, the
    // finished layer is dropped and only a warning remains.
    ViewController* top = GameViewUtil::ActivityViewController();
    if (top == nullptr) {
      base::GetLogger("QVLoadingView")->warn("no view controller to show the loading layer on");
      return;
    }
    top->GetView()->SetAutoresizesSubviews(true);
    top->GetView()->AddSubview(layer);
  });
}

void QVLoadingView::HiddenLoadingView() {
  DispatchQueue::Main().Async([] {
    ViewController* top = GameViewUtil::ActivityViewController();
    if (top == nullptr) return;
    // Without a tagged layer in this view the hide does nothing, so a hide with no show before it
    // is harmless.
    if (View* layer = top->GetView()->ViewWithTag(kTag)) layer->RemoveFromSuperview();
  });
}

}  // namespace accountsdk
