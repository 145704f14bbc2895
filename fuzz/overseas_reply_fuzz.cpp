// The overseas login service's replies over arbitrary bytes: the bytes as a whole reply, and
// (when they are a JSON object) as the nested "message" of an accepted one and of a bind-status
// reply. An accepted reply always gives an account whose bind mask is a decimal number and
// whose login message is a JSON object of its 21 members; any other reply keeps a status.

#include <cstddef>
#include <cstdint>
#include <string>

#include "accountsdk/login/change_bind_tool.h"
#include "accountsdk/login/quickly_bind_account_service.h"
#include "accountsdk/login/quickly_login_service.h"
#include "platform/phone/json_reader.h"

namespace {

void Check(const std::optional<platform::phone::Value>& reply) {
  bool accepted = false;
  const accountsdk::QVUserInfoModel m =
      accountsdk::QuicklyLoginService::ReadReply(reply, &accepted);
  if (!m.status || m.status->empty()) __builtin_trap();
  if (accepted != (*m.status == "1") || accepted != m.checkBool) __builtin_trap();
  if (accepted) {
    const std::string bind = m.bind.value_or("");
    if (std::to_string(accountsdk::ChangeBindTool::IntegerValue(bind)) != bind) __builtin_trap();
  }
  const auto json = platform::phone::ParseJsonBounded(m.MjJSONString(), 1 << 22);
  if (!json || !json->is_object() || json->size() != 21) __builtin_trap();
  const auto [ok, bound] = accountsdk::QuicklyBindAccountService::ReadBindStatus(reply);
  if (bound && !ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = platform::phone::ParseJsonBounded(text, 1 << 20);
  Check(parsed);
  if (parsed && parsed->is_object()) {
    // The bytes' object as the nested message, as the service sends it: a JSON text.
    Check(platform::phone::Value{{"status", "1"}, {"message", parsed->dump()}});
    Check(platform::phone::Value{{"status", 1}, {"message", text}});
  }
  return 0;
}
