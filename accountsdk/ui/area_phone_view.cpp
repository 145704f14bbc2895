#include "accountsdk/ui/area_phone_view.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/qv_base_view.h"
#include "base/logging.h"
#include "platform/phone/font.h"
#include "platform/phone/settings.h"
#include "platform/phone/text_field.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

const Color kViolet = Color::FromRgb255(154, 148, 202);
const Color kGrey = Color::FromRgb255(128, 128, 128);

Color BorderColor() {
  const auto colours = Settings::Get().Find(AreaPhoneView::kBorderColorsSetting);
  const auto game = QuorvelSDK::GetQuorvelGame();
  if (colours && colours->is_object() && game) {
    const auto it = colours->find(*game);
    if (it != colours->end() && it->is_array() && it->size() == 3 && (*it)[0].is_number() &&
        (*it)[1].is_number() && (*it)[2].is_number()) {
      return Color::FromRgb255((*it)[0].get<double>(), (*it)[1].get<double>(),
                               (*it)[2].get<double>());
    }
  }
  return ImageExtension::GreyMode() ? kGrey : kViolet;
}

double ArrowX(std::size_t length) {
  switch (length) {
    case 2:
      return 33;
    case 3:
      return 43;
    case 4:
      return 53;
    default:
      return 63;
  }
}

// UTF-16 units, as the field counts them; the number field holds digits, so bytes suffice for
// them, and anything else is cut at a whole character.
std::string FirstCharacters(const std::string& text, std::size_t n) {
  std::size_t i = 0, count = 0;
  while (i < text.size() && count < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++count;
  }
  return text.substr(0, std::min(i, text.size()));
}

std::size_t Characters(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

bool AreaPhoneView::OverseasOn() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  return config && config->openOversea == "1";
}

std::string AreaPhoneView::InitialArea(const std::string& area, bool readCache) {
  if (!OverseasOn()) return "+86";
  if (!readCache) return area.empty() ? "+86" : area;
  const auto stored = UserDefaults::Standard().Get("AREA");
  return stored && stored->is_string() && !stored->get<std::string>().empty()
             ? stored->get<std::string>()
             : "+86";
}

std::shared_ptr<AreaPhoneView> AreaPhoneView::Make(Rect frame, std::string area,
                                                   std::string placeholder, int32_t lineCount,
                                                   bool readCache) {
  return std::make_shared<AreaPhoneView>(frame, std::move(area), std::move(placeholder), lineCount,
                                         readCache);
}

AreaPhoneView::AreaPhoneView(Rect frame, std::string area, std::string placeholder,
                             int32_t lineCount, bool readCache)
    : View(frame),
      placeholder_(std::move(placeholder)),
      lineCount_(lineCount),
      isReadCache_(readCache) {
  SetIdentifier("AreaPhoneView");
  GetLayer().borderColor = BorderColor();
  SetClipsToBounds(true);
  GetLayer().borderWidth = 1;
  GetLayer().cornerRadius = 22;
  SetBackgroundColor(Color::White(1, 1));
  const bool overseas = OverseasOn();
  currentArea_ = InitialArea(area, isReadCache_);
  const std::size_t len = Characters(currentArea_);
  changeX_ = len >= 2 && len <= 5 ? ArrowX(len) : 0;

  phoneImgView_ = std::make_shared<ImageView>(QVBaseView::BundleImage("light_icon_phone"));
  phoneImgView_->SetIdentifier("AreaPhoneView.phoneIcon");
  areaLabel_ = std::make_shared<Label>();
  areaLabel_->SetIdentifier("AreaPhoneView.area");
  areaLabel_->SetTextColor(Color::FromRgb255(0, 0, 0));
  areaLabel_->SetTextAlignment(TextAlignment::Left);
  areaLabel_->SetFont(Font::System(16));
  areaLabel_->SetText(currentArea_);
  line_ = std::make_shared<Label>();
  line_->SetBackgroundColor(ImageExtension::GreyMode() ? kGrey : kViolet);
  dropDownBtn_ = std::make_shared<Button>();
  dropDownBtn_->SetIdentifier("AreaPhoneView.dropDown");
  dropDownBtn_->SetImage(QVBaseView::BundleImage("light_more_area"), kControlStateNormal);
  dropDownBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { DownBtnClick(); });
  phoneText_ = QVTextField::Make();
  phoneText_->SetIdentifier("AreaPhoneView.phone");
  phoneText_->SetPlaceholder("请输入手机号码");
  phoneText_->SetFont(Font::System(16));
  phoneText_->SetDelegate(this);
  phoneText_->SetTag(kPhoneTag);
  phoneText_->SetKeyboardType(KeyboardType::NumberPad);
  AddSubview(phoneText_);
  cleanBtn_ = std::make_shared<Button>();
  cleanBtn_->SetIdentifier("AreaPhoneView.clean");
  cleanBtn_->SetBackgroundImage(QVBaseView::BundleImage("light_del_nor"), kControlStateNormal);
  cleanBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { CleanBtnClick(); });
  AddSubview(cleanBtn_);
  cleanBtn_->SetHidden(true);
  areaViewHeight_ = lineCount_ == 2 ? 150 : lineCount_ == 3 ? 180 : lineCount_ == 4 ? 210 : 0;
  areaView_ = AreaView::Make({}, "请选择或手动输入地区/区号", lineCount_, 40);
  areaView_->SetDelegate(this);
  changed_ = NotificationCenter::Default().AddObserver(
      kTextFieldTextDidChange, phoneText_.get(),
      [this](const Notification&) { TextFieldDidChangeValue(); });
  areaLabel_->SetUserInteractionEnabled(true);
  areaLabel_->AddGestureRecognizer(std::make_shared<GestureRecognizer>(
      GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) { DownBtnClick(); }));
  if (overseas) {
    AddSubview(areaLabel_);
    AddSubview(line_);
    AddSubview(dropDownBtn_);
    AddSubview(areaView_);
    areaView_->SetHidden(true);
  } else {
    AddSubview(phoneImgView_);
  }
}

AreaPhoneView::~AreaPhoneView() {
  phoneText_->SetDelegate(nullptr);
  areaView_->SetDelegate(nullptr);
}

void AreaPhoneView::LayoutSubviews() {
  const double w = Frame().Width();
  cleanBtn_->SetFrame({w - 40, 12.5, 20, 20});
  double x = 45;
  if (OverseasOn()) {
    areaLabel_->SetFrame({20, 5, 70, 36});
    areaView_->SetFrame({0, 0, w, areaViewHeight_});
    dropDownBtn_->SetFrame({changeX_, 9, 33, 27});
    line_->SetFrame({changeX_ + 32, 10, 1, 24});
    x = changeX_ + 42;
  } else {
    phoneImgView_->SetFrame({13, 10, 25, 25});
  }
  phoneText_->SetFrame({x, 5, 180, 34});
}

void AreaPhoneView::SetAreaText(const std::string& code) {
  areaLabel_->SetText(code);
  if (!OverseasOn()) return;
  base::GetLogger("AreaPhoneView")->debug("text {}", code);
  changeX_ = ArrowX(Characters(code));
  LayoutSubviews();
  SetNeedsLayout();
}

void AreaPhoneView::SetAreaAndPhone(const std::string& area, const std::string& phone) {
  SetAreaText(area);
  phoneText_->SetText(phone);
  text_ = phone;
}

void AreaPhoneView::TextFieldDidChangeValue() {
  std::string typed = phoneText_->Text();
  cleanBtn_->SetHidden(typed.empty());
  if (delegate_) delegate_->ShowMoreAccount(typed.empty());
  if (Characters(typed) > kMaxDigits) {
    typed = FirstCharacters(typed, kMaxDigits);
    phoneText_->SetText(typed);
  }
  text_ = typed;
}

void AreaPhoneView::CleanBtnClick() {
  phoneText_->SetText("");
  text_.clear();
  cleanBtn_->SetHidden(true);
  if (delegate_) delegate_->ShowMoreAccount(true);
}

void AreaPhoneView::DownBtnClick() {
  phoneText_->EndEditing(true);
  Rect f = Frame();
  f.size.height = areaViewHeight_;
  SetFrame(f);
  areaView_->SetHidden(false);
  BringSubviewToFront(areaView_.get());
  if (delegate_) delegate_->ShowMoreAccount(false);
}

void AreaPhoneView::HideAreaTable() {
  if (!areaView_->Hidden()) areaView_->SetHidden(true);
  Rect f = Frame();
  f.size.height = kClosedHeight;
  SetFrame(f);
  if (delegate_) delegate_->ShowMoreAccount(phoneText_->Text().empty());
}

void AreaPhoneView::DidSelectAreaCallBack(const std::string& area, const std::string&) {
  currentArea_ = area;
  SetAreaText(area);
  HideAreaTable();
  if (delegate_) delegate_->DidSelectAreaCallBack(currentArea_, DataUtil::GetAreaName(area));
}

bool AreaPhoneView::ShouldBeginEditing(TextField& field) {
  for (View* v = Superview(); v; v = v->Superview()) {
    if (auto* panel = dynamic_cast<QVBaseView*>(v)) {
      panel->BeginEditingTextField(field);
      break;
    }
  }
  return true;
}

bool AreaPhoneView::ShouldReturn(TextField& field) {
  field.EndEditing(true);
  return true;
}

}  // namespace accountsdk
