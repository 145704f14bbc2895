// The login result record over arbitrary reply text: the mapper takes any bytes, and the JSON
// it gives back always parses as one object of its 31 members, every one a text (the age may
// keep the reply's type when asked to); the reply-text rendering never fails.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "platform/phone/json_reader.h"

namespace {

void CheckJson(const accountsdk::LoginCallBackBean& bean, bool ageMayKeepType) {
  const auto json = platform::phone::ParseJsonBounded(bean.CreateJson(), 1 << 22);
  if (!json || !json->is_object()) __builtin_trap();
  if (json->size() != static_cast<std::size_t>(accountsdk::LoginCallBackBean::kJsonMembers)) {
    __builtin_trap();
  }
  for (const auto& [name, member] : json->items()) {
    if (member.is_string()) continue;
    if (!(ageMayKeepType && name == "age")) __builtin_trap();
  }
  if ((*json)["userName"] != "") __builtin_trap();
  if ((*json)["zunid"].get<std::string>().find("test_") != std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckJson(accountsdk::LoginCallBackBean::MjObjectWithKeyValues(text), false);
  CheckJson(accountsdk::LoginCallBackBean::MjObjectWithKeyValues(text, true), true);
  if (const auto reply = platform::phone::ParseJsonBounded(text, 1 << 20)) {
    for (const char* member : {"sid", "usableTime", "age", "destroyTip"}) {
      if (accountsdk::ReplyText::Format(*reply, member).empty() && !reply->contains(member)) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
