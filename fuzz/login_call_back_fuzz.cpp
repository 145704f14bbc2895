// The login result record over arbitrary reply text: the mapper takes any bytes, and the JSON
// it gives back always parses as one object of its 31 members, every one a text (the age may
// keep the reply's type when asked to); the member number is the reply's with every "test_"
// removed in one pass from left to right, as a replace-all does ("testest_t_x" gives "test_x");
// the reply-text rendering never fails.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "platform/phone/json_reader.h"

namespace {

// The oracle's own replace-all: every match from left to right, the search going on after the
// text put in its place.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// The member number the result must carry for this reply: only a text can hold "test_" (a
// number or a flag is its own text, anything else is absent).
std::string ExpectedZunid(const platform::phone::Value* reply) {
  if (reply == nullptr || !reply->is_object()) return "";
  const auto it = reply->find("zunid");
  if (it == reply->end()) return "";
  if (it->is_string()) return ReplaceAll(it->get<std::string>(), "test_", "");
  if (it->is_boolean()) return it->get<bool>() ? "1" : "0";
  if (it->is_number()) return it->dump();
  return "";
}

void CheckJson(const accountsdk::LoginCallBackBean& bean, bool ageMayKeepType,
               const std::string& expectedZunid) {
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
  if ((*json)["zunid"] != expectedZunid) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto reply = platform::phone::ParseJsonBounded(text, 1 << 20);
  const auto zunid = ExpectedZunid(reply ? &*reply : nullptr);
  CheckJson(accountsdk::LoginCallBackBean::MjObjectWithKeyValues(text), false, zunid);
  CheckJson(accountsdk::LoginCallBackBean::MjObjectWithKeyValues(text, true), true, zunid);
  if (reply) {
    for (const char* member : {"sid", "usableTime", "age", "destroyTip"}) {
      if (accountsdk::ReplyText::Format(*reply, member).empty() && !reply->contains(member)) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
