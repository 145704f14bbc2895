#pragma once

// The system's text-message composer: a controller with the recipients and the body filled in,
// presented by the caller; the player sends or cancels it (here: a test, through Finish), and the
// finish handler hears the result once. Whether the device sends texts at all is the setting
// "device.can_send_text" (true by default). Nothing is sent anywhere; the messages reported sent
// are recorded. Main thread only.
//
//   if (!MessageComposeViewController::CanSendText()) { ... an alert ... }
//   auto composer = std::make_shared<MessageComposeViewController>();
//   composer->SetRecipients({"10690000"});
//   composer->SetBody("QV1234");
//   composer->SetFinishHandler([](MessageComposeViewController& c, MessageComposeResult r) {
//     c.Dismiss(true);
//   });
//   top->Present(composer, true);
//   composer->Finish(MessageComposeResult::kSent);    // a test, as the player

#include <functional>
#include <string>
#include <vector>

#include "platform/phone/color.h"
#include "platform/phone/view_controller.h"

namespace platform::phone {

enum class MessageComposeResult { kCancelled, kSent, kFailed };

class MessageComposeViewController : public ViewController {
 public:
  using FinishHandler = std::function<void(MessageComposeViewController&, MessageComposeResult)>;
  struct SentMessage {
    std::vector<std::string> recipients;
    std::string body;
  };

  static bool CanSendText();

  const char* ClassName() const override { return "MessageComposeViewController"; }

  void SetRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }
  const std::vector<std::string>& Recipients() const { return recipients_; }
  void SetBody(std::string body) { body_ = std::move(body); }
  const std::string& Body() const { return body_; }
  void SetBarTintColor(Color color) { barTint_ = color; }
  Color BarTintColor() const { return barTint_; }
  // The title of the composer's visible navigation item.
  void SetNavigationTitle(std::string title) { navigationTitle_ = std::move(title); }
  const std::string& NavigationTitle() const { return navigationTitle_; }
  void SetFinishHandler(FinishHandler handler) { finish_ = std::move(handler); }

  // Ends the composition with `result` (once; later calls do nothing). A sent message is
  // recorded.
  void Finish(MessageComposeResult result);
  bool Finished() const { return finished_; }

  // The messages reported sent since the last reset (tests).
  static std::vector<SentMessage> SentMessages();
  static void ResetForTesting();

 private:
  std::vector<std::string> recipients_;
  std::string body_;
  Color barTint_;
  std::string navigationTitle_;
  FinishHandler finish_;
  bool finished_ = false;
};

}  // namespace platform::phone
