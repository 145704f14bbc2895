/*
 * Holds a message until it is finished once, then records it if sent and tells the handler. The
 * record is one list shared by all composers and lasts until it is reset. Finish must run on the
 * main thread, on a controller owned by a shared_ptr.
 */
#include "platform/phone/message_composer.h"

#include "platform/phone/settings.h"
#include "platform/phone/ui_thread.h"

namespace platform::phone {
namespace {

std::vector<MessageComposeViewController::SentMessage>& Sent() {
  static std::vector<MessageComposeViewController::SentMessage> sent;
  return sent;
}

}  // namespace

bool MessageComposeViewController::CanSendText() {
  return Settings::Get().Bool("device.can_send_text", true);
}

void MessageComposeViewController::Finish(MessageComposeResult result) {
  RequireMainThread("MessageComposeViewController::Finish");
  if (finished_) return;
  // Set before the handler runs, so a call to Finish from inside it returns at once.
  finished_ = true;
  if (result == MessageComposeResult::kSent) Sent().push_back({recipients_, body_});
  // The handler may dismiss (and so release) this controller.
  auto keep = shared_from_this();
  if (finish_) finish_(*this, result);
}

std::vector<MessageComposeViewController::SentMessage>
MessageComposeViewController::SentMessages() {
  return Sent();
}

void MessageComposeViewController::ResetForTesting() { Sent().clear(); }

}  // namespace platform::phone
