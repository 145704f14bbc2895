/*
 * Builds the controls the account panels share and runs their verification-code flow. RequestCode
 * puts the send on the login queue; a true answer focuses the entry and starts StartCountdown,
 * which drives the button's title through Countdown and Step. PhoneProblem and CodeProblem pick
 * one of the caller's texts or null, and Passes turns that into a toast and a yes or no. Callbacks
 * hold buttons and entries as raw pointers, so these must live as long as their panel.
 */
#include "accountsdk/account/account_panels.h"

#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/qv_base_view.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/font.h"
#include "platform/phone/timer.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

const Color kGrey = Color::FromRgb255(128, 128, 128);

// Runs one link of the countdown: a one-shot timer carries `left` in its user info and its handler
// schedules the next link with one less. The tick is shared so that the links call the same
// function object and keep any state in it. Starting with 3, the tick gets 2, 1 and then 0, a
// second apart.
void Step(std::weak_ptr<View> panel, int left,
          std::shared_ptr<std::function<bool(View&, int)>> tick) {
  Timer::Schedule(
      1, false,
      [panel, tick](Timer& timer) {
        const Value& info = timer.UserInfo();
        auto alive = panel.lock();
        // Returning without a new timer ends the chain; a freed panel therefore gets no closing
        // tick with 0.
        if (!alive || !info.is_number_integer()) return;
        const int n = info.get<int>();
        // A start of 0 or less lands here too and gives a single tick with 0 after one second.
        if (n <= 1) {
          (*tick)(*alive, 0);
          return;
        }
        // The next link receives the weak pointer, not `alive`, so the countdown does not hold the
        // panel between ticks.
        if ((*tick)(*alive, n - 1)) Step(panel, n - 1, tick);
      },
      Value(left));
}

}  // namespace

std::string AccountPanels::Lower(std::string text) {
  for (char& c : text) {
    // Only the bytes of A to Z change, so UTF-8 Chinese text passes through intact and the locale
    // has no influence.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

void AccountPanels::FinishAccountLogin(const LoginCallBackBean& result,
                                       QuorvelCallBackDelegate* delegate, const char* logInAgain) {
  // A failure was shown by the service.
  if (!result.checkBool) return;
  // checkBool alone does not mean the player is signed in: a binding answered "10024" has it set
  // as well, and must go on to the main login panel below.
  if (result.status == "1") {
    ViewManage::ShareInstance().PopAllViews();
    LoginPanels::ShowBanner(result);
    QuorvelCallBackDelegate::HandLogin(delegate, result);
    return;
  }
  JYManage::ShareInstance().PreLogin();
  auto main = QVBaseView::Create<MainLoginView>();
  main->SetIsNoBackOnekeyLogin(false);
  ViewManage::ShareInstance().PushView(main);
  SdkNotice::Toast(logInAgain, 1);
}

// Grey mode is read at each call, so a countdown ending after a switch uses the colour of that
// moment.
Color AccountPanels::Accent() {
  return ImageExtension::GreyMode() ? kGrey : Color::FromRgb255(102, 69, 234);
}

Color AccountPanels::FrameColor() {
  return ImageExtension::GreyMode() ? kGrey : Color::FromRgb255(154, 148, 202);
}

std::shared_ptr<Button> AccountPanels::MainButton(const std::string& title) {
  auto button = Button::Make();
  button->SetTitle(title, kControlStateNormal);
  button->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  button->TitleLabel()->SetFont(Font::System(16));
  button->SetBackgroundImage(QVBaseView::BundleImage("custom_btn_login"), kControlStateNormal);
  button->SetClipsToBounds(true);
  return button;
}

std::shared_ptr<View> AccountPanels::EntryBack() {
  auto back = std::make_shared<View>();
  back->SetBackgroundColor(Color::WhiteColor());
  back->GetLayer().borderWidth = 1;
  // The colour is taken once; a later switch of grey mode does not repaint an existing row.
  back->GetLayer().borderColor = FrameColor();
  return back;
}

std::shared_ptr<Button> AccountPanels::HelpLink(const std::string& identifier,
                                                std::function<void()> onTap) {
  auto button = Link("遇到问题", SdkTheme::LinkText(), 14);
  button->SetIdentifier(identifier);
  // `onTap` must hold a function: calling an empty one throws std::bad_function_call at the tap.
  button->AddTarget(kControlEventTouchUpInside, [onTap = std::move(onTap)](Control&) { onTap(); });
  return button;
}

std::shared_ptr<Button> AccountPanels::Link(const std::string& title, Color color,
                                            double fontSize) {
  auto button = Button::Make();
  AttributedString text(title);
  TextAttributes underlined;
  underlined.color = color;
  underlined.underline = true;
  // The length comes from the attributed string, not from title.size(), which counts bytes: "遇到问题"
  // is 4 characters but 12 bytes in UTF-8.
  text.AddAttributes({0, text.Length()}, underlined);
  button->SetTitle(title, kControlStateNormal);
  button->SetAttributedTitle(text, kControlStateNormal);
  button->TitleLabel()->SetFont(Font::System(fontSize));
  return button;
}

void AccountPanels::StartCountdown(const std::shared_ptr<View>& panel, Button& button,
                                   int seconds) {
  // Disabling first keeps a further tap from starting a second chain, whose titles would mix with
  // this one's.
  button.SetEnabled(false);
  // The first tick is a second away, so the full count is shown here: "120s重新获取" now, "119s重新获取"
  // after the first tick.
  button.SetTitle(std::to_string(seconds) + "s" + kResendTitle, kControlStateNormal);
  button.SetTitleColor(SdkTheme::kGreyText, kControlStateNormal);
  // The button lives as long as the panel holding it.
  Countdown(panel, seconds, [button = &button](View&, int left) {
    if (left == 0) {
      button->SetEnabled(true);
      button->SetTitleColor(AccountPanels::Accent(), kControlStateNormal);
      button->SetBackgroundColor(Color::Clear());
      button->SetTitle(AccountPanels::kResendTitle, kControlStateNormal);
      return false;
    }
    button->SetTitle(std::to_string(left) + "s" + AccountPanels::kResendTitle, kControlStateNormal);
    return true;
  });
}

void AccountPanels::RequestCode(const std::shared_ptr<View>& panel, std::function<bool()> send,
                                QVTextField& code, Button& button, int seconds) {
  // The entry and the button live as long as the panel, and a gone panel is not called.
  LoginActionQueue::Run<bool>(panel, std::move(send),
                              [code = &code, button = &button, seconds](View& view, bool sent) {
                                // A failed send leaves the button enabled, so the player can ask
                                // again at once.
                                if (!sent) return;
                                code->BecomeFirstResponder();
                                StartCountdown(view.shared_from_this(), *button, seconds);
                              });
}

void AccountPanels::Countdown(const std::shared_ptr<View>& panel, int seconds,
                              std::function<bool(View&, int)> tick) {
  Step(panel, seconds, std::make_shared<std::function<bool(View&, int)>>(std::move(tick)));
}

std::shared_ptr<QVTextField> AccountPanels::CodeField(const std::string& identifier,
                                                      const std::string& placeholder,
                                                      TextFieldDelegate* delegate) {
  auto field = QVTextField::Make();
  field->SetIdentifier(identifier);
  field->SetPlaceholder(placeholder);
  field->SetFont(Font::System(16));
  field->SetKeyboardType(KeyboardType::NumbersAndPunctuation);
  field->SetTextContentType(TextField::kOneTimeCode);
  field->SetDelegate(delegate);
  return field;
}

std::shared_ptr<Button> AccountPanels::CodeButton(const std::string& identifier,
                                                  std::function<void()> onTap) {
  auto button = Button::Make();
  button->SetIdentifier(identifier);
  button->SetTitle("获取验证码", kControlStateNormal);
  button->TitleLabel()->SetFont(Font::System(14));
  button->SetTitleColor(Accent(), kControlStateNormal);
  button->AddTarget(kControlEventTouchUpInside, [onTap = std::move(onTap)](Control&) { onTap(); });
  return button;
}

const char* AccountPanels::PhoneProblem(const std::string& area, const std::string& number,
                                        const char* empty, const char* bad,
                                        const char* badOverseas) {
  if (number.empty()) return empty;
  // Only the exact text "+86" selects the mainland check; an empty area is checked as an overseas
  // number. The result is one of the caller's pointers, so those texts must outlive its use.
  if (area == "+86") return MobileUtil::CheckMobile(number) ? nullptr : bad;
  return MobileUtil::IsMobileGuoJi(number) ? nullptr : badOverseas;
}

const char* AccountPanels::CodeProblem(const std::string& code, const char* empty,
                                       const char* bad) {
  // The size counts bytes and has no upper limit: "12345" is `bad`, "123456" passes, and so does
  // any longer text, digits or not.
  return code.empty() ? empty : code.size() < 6 ? bad : nullptr;
}

bool AccountPanels::Passes(const char* problem) {
  if (problem == nullptr) return true;
  SdkNotice::Toast(problem, 1.5);
  return false;
}

}  // namespace accountsdk
