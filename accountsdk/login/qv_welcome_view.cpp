#include "accountsdk/login/qv_welcome_view.h"

#include <algorithm>

#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/application.h"
#include "platform/phone/button.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/font.h"
#include "platform/phone/image_view.h"
#include "platform/phone/label.h"
#include "platform/phone/screen.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/view_controller.h"

namespace accountsdk {
namespace {

using namespace platform::phone;

constexpr const char* kWelcomePhrase = "，欢迎回来！";

bool Landscape() {
  const int32_t o = Application::Shared().StatusBarOrientation();
  return o == 3 || o == 4 || QuorvelSDK::GetOrientation() == "0";
}

double LongSide() {
  const auto b = Screen::Bounds();
  return std::max(b.width, b.height);
}

std::shared_ptr<Label> MakeLabel(const std::string& text, double size, const char* id) {
  auto label = std::make_shared<Label>();
  label->SetIdentifier(id);
  label->SetFont(Font::System(size));
  label->SetText(text);
  label->SizeToFit();
  return label;
}

void Move(View& v, double dy) {
  Rect f = v.Frame();
  f.origin.y += dy;
  v.SetFrame(f);
}

// Down by `distance`, stay, back up, gone.
void Slide(const std::shared_ptr<View>& banner, double distance) {
  const Rect home = banner->Frame();
  View::Animate(
      QVWelcomeView::kSlideSeconds, [&] { Move(*banner, distance); },
      [banner, home](bool) {
        // Sent back once it has stayed: the changes run after the delay, so they hold copies.
        View::Animate(
            QVWelcomeView::kSlideSeconds, QVWelcomeView::kStaySeconds, AnimationCurve::EaseInOut,
            [banner, home] { banner->SetFrame(home); },
            [banner](bool) { banner->RemoveFromSuperview(); });
      });
}

// The banner image view on the game's top view, just above its top edge.
std::shared_ptr<ImageView> Banner(bool landscape, double& w, double& h) {
  const double W = landscape ? LongSide() : Screen::Bounds().width;
  const double x = landscape ? W / 5 : W / 8;
  w = landscape ? W - 2 * W / 5 : W - W / 4;
  h = landscape ? w / 9 : w / 5.5;
  auto banner = std::make_shared<ImageView>(QVBaseView::BundleImage("img_bg_welcomeback"));
  banner->SetIdentifier("QVWelcomeView.banner");
  banner->SetUserInteractionEnabled(false);
  banner->SetFrame({x, -h, w, h});
  return banner;
}

void Present(const std::shared_ptr<ImageView>& banner, bool landscape, double h) {
  ViewController* top = GameViewUtil::ActivityViewController();
  if (!top) return;
  auto parent = top->GetView();
  parent->SetAutoresizesSubviews(true);
  parent->AddSubview(banner);
  if (landscape) {
    Slide(banner, h);
    return;
  }
  DispatchQueue::Main().Async([banner, h] {
    double offset = Screen::StatusBarHeight();
    if (offset == 0 && MobileUtil::IPhoneX()) offset = 44;
    Slide(banner, offset + h);
  });
}

std::string Format(const char* format, const std::string& value) {
  std::string out = format;
  const auto at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

}  // namespace

std::string QVWelcomeView::DisplayName(const std::optional<std::string>& userName) {
  if (!userName) return "";
  if (userName->find('(') == std::string::npos) return MobileUtil::GetMaskUserName(*userName);
  const AreaAndPhone split = DataUtil::GetAreaAndPhone(*userName);
  return "+" + split.area + " " + MobileUtil::GetMaskUserName(split.phone);
}

void QVWelcomeView::ShowWelcomeView(const std::optional<std::string>& userName) {
  const bool landscape = Landscape();
  double w = 0, h = 0;
  auto banner = Banner(landscape, w, h);
  const std::string name = DisplayName(userName);
  const double size = landscape ? 18 : 15;
  const double starSide = landscape ? 30 : 20;
  auto label = MakeLabel("亲爱的" + name + kWelcomePhrase, size, "QVWelcomeView.label");
  const double lw = label->Frame().Width();
  const double lh = label->Frame().Height();
  auto star = std::make_shared<ImageView>(QVBaseView::BundleImage("ic_star"));
  star->SetIdentifier("QVWelcomeView.star");
  star->SetFrame({(w - lw - 40) / 2, (h - starSide) / 2, starSide, starSide});
  label->SetFrame({star->Frame().MinX() + (landscape ? 40 : 25), (h - lh) / 2, lw, lh});
  banner->AddSubview(star);
  banner->AddSubview(label);
  if (w - (landscape ? 60 : 40) < lw) {
    // Too wide for one line: the welcome phrase gets its own label at the right end.
    auto tail = MakeLabel(kWelcomePhrase, size, "QVWelcomeView.tail");
    const double tw = tail->Frame().Width();
    tail->SetFrame({w - tw - 10, label->Frame().MinY(), tw, tail->Frame().Height()});
    label->SetText("亲爱的" + name);
    Rect f = label->Frame();
    if (!landscape) {
      star->SetFrame({15, star->Frame().MinY(), starSide, starSide});
      f.origin.x = 40;
    }
    f.size.width = w - (tw + 60);
    label->SetFrame(f);
    banner->AddSubview(tail);
  }
  Present(banner, landscape, h);
}

void QVWelcomeView::ShowTarnWelcomeView(const std::optional<std::string>& memberNumber) {
  const bool landscape = Landscape();
  double w = 0, h = 0;
  auto banner = Banner(landscape, w, h);
  const std::string text =
      Format(kMemberGreeting, MobileUtil::GetMaskUserName(memberNumber.value_or("")));
  auto label = MakeLabel(text, landscape ? 18 : 15, "QVWelcomeView.label");
  const double lw = label->Frame().Width();
  const double lh = label->Frame().Height();
  auto icon = std::make_shared<ImageView>(QVBaseView::BundleImage("ic_member_star"));
  icon->SetIdentifier("QVWelcomeView.star");
  if (landscape) {
    icon->SetFrame({(w - lw - 40) / 2, (h - 30) / 2, 70, 30});
    label->SetFrame({icon->Frame().MinX() + 80, (h - lh) / 2, lw, lh});
    label->SetFont(Font::System(16));
    if (w - 60 < lw) {
      // Kept inside the banner: the icon at the left end, the text in the rest, smaller.
      icon->SetFrame({10, (h - 30) / 2, 70, 30});
      label->SetFrame({90, (h - lh) / 2, w - 100, lh});
      label->SetFont(Font::System(14));
    }
  } else {
    icon->SetFrame({10, (h - 25) / 2, 60, 25});
    label->SetFrame({70, (h - lh) / 2, lw, lh});
    label->SetFont(Font::System(14));
    if (w - 40 < lw) {
      label->SetFont(Font::System(12));
      Rect f = label->Frame();
      f.origin.x -= 20;
      label->SetFrame(f);
    }
  }
  banner->AddSubview(icon);
  banner->AddSubview(label);
  Present(banner, landscape, h);
}

void QVWelcomeView::ShowOverseaWelcomeView(const std::string&, std::shared_ptr<View> superView) {
  DispatchQueue::Main().After(0.1, [superView] {
    if (!superView) return;
    auto text = [](const char* key) -> std::string {
      const auto v = KeychainUtil::Load(key);
      return v && v->is_string() ? v->get<std::string>() : std::string();
    };
    std::string name = text("qv_third_acountName_key_temp");
    if (name.empty()) {
      const bool fast = UserDefaults::AsBool(UserDefaults::Standard().Get("isFastLogin"));
      name = text(fast ? "qv_first_fast_third_acountName_key_temp" : "qv_third_acountName_key");
    }
    auto& language = LanguageManage::ShareInstance();
    if (name.empty()) {
      name = language.LocalizedStringByKey("QVAccountCenterGuest", "Localizable").value_or("");
    }
    std::string title =
        language.LocalizedStringByKey("QVWelcomeViewTitleText", "Localizable").value_or("%@");
    const auto at = title.find("%@");
    if (at != std::string::npos) title.replace(at, 2, name);

    auto button = std::make_shared<Button>();
    button->SetIdentifier("QVWelcomeView.oversea");
    button->SetBackgroundColor(Color::FromRgb255(1, 141, 226));
    button->GetLayer().cornerRadius = 10;
    button->SetTitle(title, 0);
    button->SetTitleColor(Color::White(1, 1), 0);
    button->SetImage(QVBaseView::BundleImage("top_logo2"), 0);
    button->SetImageEdgeInsets({0, 0, 0, 4});
    button->SetTitleEdgeInsets({0, 4, 0, 0});
    button->TitleLabel()->SetFont(Font::System(16));
    const int32_t o = Application::Shared().StatusBarOrientation();
    const bool landscape = o == 3 || o == 4;
    const auto b = Screen::Bounds();
    const double W = landscape ? std::max(b.width, b.height) : b.width;
    const double H = landscape ? std::min(b.width, b.height) : b.height;
    const double width = landscape ? H * 390 / 375 : W * 8 / 9;
    button->SetFrame({W / 2 - width / 2, -21 - 21, width, 42});
    superView->AddSubview(button);
    const double offset = !landscape && MobileUtil::IPhoneX() ? 44 : 0;
    Slide(button, landscape ? 45 : 42 + 3 + offset);
  });
}

}  // namespace accountsdk
