#pragma once

// What the real-name panels share: the elements they are built of (input rows with their icons,
// rules, underlined links, image buttons, outlined boxes), the text-field answers of every one
// of them (keep the edited field above the keyboard, close the keyboard on return), the SMS-code
// countdown and the way their service calls run (on the login action queue behind the loading
// indicator, answered on main while the panel lives). Not a panel of its own.
//
// The identity numbers and names typed into these panels are personal data: no panel logs them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accountsdk/compliance/bind_identity_service.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/button.h"
#include "platform/phone/color.h"
#include "platform/phone/image_view.h"
#include "platform/phone/label.h"
#include "platform/phone/text_field.h"
#include "platform/phone/timer.h"

namespace accountsdk {

class RealNamePanel : public QVBaseView, public platform::phone::TextFieldDelegate {
 public:
  static constexpr const char* kHelpTitle = "遇到问题";
  static constexpr int32_t kCodeSeconds = 120;

  ~RealNamePanel() override;

  // TextFieldDelegate.
  bool ShouldBeginEditing(platform::phone::TextField& field) override;
  bool ShouldReturn(platform::phone::TextField& field) override;

 protected:
  // Called when a field starts editing (the outlined panels change their outlines).
  virtual void FieldBeganEditing() {}

  std::shared_ptr<QVTextField> MakeField(const std::string& element, const std::string& placeholder,
                                         platform::phone::KeyboardType keyboard);
  std::shared_ptr<platform::phone::ImageView> MakeIcon(const std::string& image);
  std::shared_ptr<platform::phone::Label> MakeRule();
  // A white outlined box behind an input row.
  std::shared_ptr<platform::phone::View> MakeBox(platform::phone::Color border);
  // A button whose title is underlined over its whole length in `colour`.
  std::shared_ptr<platform::phone::Button> MakeLink(const std::string& element,
                                                    const std::string& title,
                                                    platform::phone::Color colour, double fontSize,
                                                    std::function<void()> action);
  // A white title on the bundle image `image`.
  std::shared_ptr<platform::phone::Button> MakeImageButton(const std::string& element,
                                                           const std::string& title,
                                                           const std::string& image,
                                                           double cornerRadius,
                                                           std::function<void()> action);
  // An outlined small button (the send-code button, the account link).
  std::shared_ptr<platform::phone::Button> MakeOutlined(const std::string& element,
                                                        const std::string& title,
                                                        platform::phone::Color colour,
                                                        std::function<void()> action);

  // Runs `work` off the main thread behind the loading indicator; `done` on main, while the panel
  // lives.
  template <typename T, typename Self>
  void RunService(std::function<T()> work, std::function<void(Self&, T)> done) {
    LoginActionQueue::Run<T>(Shared(this), std::move(work),
                             [done = std::move(done)](platform::phone::View& self, T result) {
                               done(static_cast<Self&>(self), std::move(result));
                             });
  }

  // The send-code countdown on `button`: 120 … 1 a second apart, then enabled again with `ready`
  // as its title and `colour` as title and border (grey in the grey display mode).
  void StartCountdown(platform::phone::Button& button, std::string ready,
                      platform::phone::Color colour);
  int32_t KeyCount() const { return keyCount_; }

  // The SMS-code panels' send-code step: the typed phone (checked) when the hint is hidden, else
  // `phoneNum` as it is; the countdown on `button` once the code went out.
  void SendBindCode(bool hintHidden, const std::string& typedPhone, std::string& phoneNum,
                    const std::string& sid, platform::phone::Button& button, std::string ready,
                    platform::phone::Color colour);
  struct CodeForm {
    // Modes 1 and 3 type the phone.
    bool typedPhone = false;
    std::string phone;
    std::string code;
    std::string name;
    std::string idCard;
    // The newer panels' length and pattern rules for the name.
    bool nameRules = false;
  };
  // The SMS-code panels' checks in their order, the first fault toasted; the binding's request
  // when all pass.
  static std::optional<IdentityBean> CheckCodeForm(const CodeForm& form, const std::string& sid,
                                                   const std::string& phoneNum);
  // A binding that succeeded: every SDK panel closes and the success toast shows.
  void CloseAllBound();
  // The player logged out to the main login panel, the held login result spent.
  static void LogOutToMainLogin(const std::string& heldLogin, const std::string& toast);

  static void SetBorder(platform::phone::View* box, platform::phone::Color colour);
  static void Place(
      const std::vector<std::pair<platform::phone::View*, platform::phone::Rect>>& frames);

 private:
  void CountdownStep(int32_t n);

  std::vector<QVTextField*> fields_;
  std::shared_ptr<platform::phone::Timer> countdown_;
  platform::phone::Button* countdownButton_ = nullptr;
  std::string countdownReady_;
  platform::phone::Color countdownColour_;
  int32_t keyCount_ = 0;
};

}  // namespace accountsdk
