// The login and check replies over arbitrary bytes, with the test fixture's keys: the bytes as
// a whole reply, and (when they are a JSON object) as the encrypted data of an accepted reply.
// Every member the logins and checks read renders as a text, an integer or a kept value, and a
// result filled from them always gives a JSON object of its 31 members; a reply whose data does
// not open is never taken for a login.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/login/login_reply.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/settings.h"
#include "testing/phone_fixture/sdk_test_settings.h"

namespace {

constexpr const char* kMembers[] = {
    "sid",        "username",   "token",      "bind",         "adult",    "realNameAuth",
    "destroyTip", "isSetPwd",   "usableTime", "showProtocol", "noticeId", "reAuthTip",
    "zunid",      "isRegister", "age",        "tip",          "code",     "userpwd"};

void Check(const accountsdk::LoginReply& reply) {
  if (reply.Opened() && !reply.data.is_object()) __builtin_trap();
  accountsdk::LoginCallBackBean result;
  result.status = reply.status;
  result.memo = reply.message;
  for (const char* member : kMembers) {
    const std::string text = reply.Text(member);
    if (!reply.Raw(member) && text != "(null)") __builtin_trap();
    (void)reply.Integer(member);
    (void)reply.NonEmptyText(member);
  }
  result.userId = reply.Text("sid");
  result.token = platform::phone::Secret(reply.Text("token"));
  result.usableTime = reply.Text("usableTime");
  result.age = reply.Age(std::string("kestrom"));
  if (const auto zunid = reply.NonEmptyText("zunid")) result.SetZunid(*zunid);
  const auto json = platform::phone::ParseJsonBounded(result.CreateJson(), 1 << 22);
  if (!json || !json->is_object() ||
      json->size() != static_cast<std::size_t>(accountsdk::LoginCallBackBean::kJsonMembers)) {
    __builtin_trap();
  }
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
  Check(accountsdk::LoginReply::Read(text));
  if (const auto plain = platform::phone::ParseJsonBounded(text, 1 << 20);
      plain && plain->is_object()) {
    const platform::phone::Value reply = {
        {"status", "0"}, {"message", ""}, {"data", accountsdk::AESUtil::AesEncryptDic(*plain)}};
    const auto read = accountsdk::LoginReply::Read(reply.dump());
    if (read.status != "0") __builtin_trap();
    if (read.Opened() != !plain->empty()) __builtin_trap();
    Check(read);
  }
  return 0;
}
