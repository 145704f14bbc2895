// The upstream-SMS fields of a "70023" reply over arbitrary bytes (as the whole reply, and as
// its encrypted data when they are a JSON object), the refresh countdown of any timeout text and
// the masked number of any text. The reader never throws; a countdown always ends (1 to 600 s);
// masking keeps valid UTF-8 valid, never grows a text by more than its "****" (and the half of
// a pair it keeps whole), and leaves texts of three UTF-16 units or fewer alone.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "accountsdk/account/up_sms_view.h"
#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/login/login_panels.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/settings.h"
#include "platform/phone/text_encoding.h"
#include "testing/phone_fixture/sdk_test_settings.h"

namespace {

void CheckCountdown(const std::string& timeout) {
  const int seconds = accountsdk::UpSMSView::CountdownSeconds(timeout);
  if (seconds < 1 || seconds > accountsdk::UpSMSView::kLongestSeconds) __builtin_trap();
}

void CheckMask(const std::string& text) {
  const std::string masked = accountsdk::MobileUtil::MaskPhoneMiddle(text);
  if (!platform::phone::IsValidUtf8(text)) return;
  if (!platform::phone::IsValidUtf8(masked)) __builtin_trap();
  const std::size_t units = platform::phone::Utf16Length(text);
  if (units <= 3 && masked != text) __builtin_trap();
  // A character that straddles the masked units is kept whole: one unit more at most.
  if (units > 3 && platform::phone::Utf16Length(masked) > std::max<std::size_t>(units, 7) + 1) {
    __builtin_trap();
  }
}

void CheckReply(const platform::phone::Value& reply) {
  const auto sms = accountsdk::LoginPanels::ReadUpstreamSms(reply);
  if (!sms) return;
  CheckCountdown(sms->timeout);
  CheckMask(sms->code);
  (void)accountsdk::UpSMSView::TipText(sms->moPhone);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool loaded = [] {
    platform::phone::Settings::Get().LoadForTesting(
        platform::phone::testing_support::SdkTestSettings());
    return true;
  }();
  (void)loaded;
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckCountdown(text);
  CheckMask(text);
  const auto json = platform::phone::ParseJsonBounded(text, 1 << 20);
  if (!json) return 0;
  CheckReply(*json);
  if (json->is_object()) {
    CheckReply(platform::phone::Value{
        {"status", "70023"}, {"message", ""}, {"data", accountsdk::AESUtil::AesEncryptDic(*json)}});
  }
  return 0;
}
