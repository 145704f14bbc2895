// The binding, upgrade, phone, password and real-name services over arbitrary replies: every
// request of theirs is answered with the bytes (HTTP 200), and, when the bytes are a JSON
// object, again with them as the encrypted data of an accepted reply. No operation throws or
// reads outside its bytes; a login result is either refused or a login with a status and a user
// id that is not "(null)"; a phone answer marks a limit only together with "bound".
//
// The services' replies reach them from the exchange's transport seam, as the URL session would
// hand them over, so an input costs the services' own work; one exchange per input (the quick
// upgrade) goes the whole way through the URL session and its protocol registry.

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "accountsdk/account/bind_account_service.h"
#include "accountsdk/account/bind_phone_service.h"
#include "accountsdk/account/find_pwd_service.h"
#include "accountsdk/compliance/bind_identity_service.h"
#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/stores/aes_util.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/url_protocol.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"

namespace {

using namespace accountsdk;
using platform::phone::Bytes;
using platform::phone::Secret;
using platform::phone::UrlProtocol;
using platform::phone::UrlProtocolClient;
using platform::phone::UrlRequest;
using platform::phone::UrlResponse;
using platform::phone::UrlResult;

std::mutex g_mutex;
std::string g_body;

std::string CurrentBody() {
  std::lock_guard lock(g_mutex);
  return g_body;
}

UrlResponse Ok(const UrlRequest& request, std::size_t length) {
  UrlResponse response;
  response.url = request.url;
  response.status = 200;
  response.mimeType = "application/json";
  response.expectedContentLength = static_cast<int64_t>(length);
  return response;
}

// The exchange's seam: the current body, as the URL session hands over a reply.
UrlResult AnswerInPlace(const UrlRequest& request) {
  const std::string body = CurrentBody();
  return UrlResult{Bytes(body.begin(), body.end()), Ok(request, body.size()), std::nullopt};
}

// Answers every request with the current body.
class Answer : public UrlProtocol {
 public:
  Answer(UrlRequest request, std::shared_ptr<UrlProtocolClient> client)
      : request_(std::move(request)), client_(std::move(client)) {}
  void StartLoading() override {
    const std::string body = CurrentBody();
    client_->DidReceiveResponse(Ok(request_, body.size()), false);
    client_->DidLoad(Bytes(body.begin(), body.end()));
    client_->DidFinish();
  }
  void StopLoading() override {}

 private:
  UrlRequest request_;
  std::shared_ptr<UrlProtocolClient> client_;
};

void CheckLogin(const LoginCallBackBean& r) {
  if (!r.checkBool) return;
  if (!r.status || r.status->empty()) __builtin_trap();
  if (r.status == "1" && r.userId == "(null)") __builtin_trap();
}

UpgradePhoneBean Upgrade() {
  UpgradePhoneBean upgrade;
  upgrade.username = "13800001111";
  upgrade.sid = "7";
  upgrade.code = Secret("123456");
  upgrade.pwd = Secret("00ff");
  return upgrade;
}

void RunAll() {
  PhoneBean phone;
  phone.phone = "13800001111";
  phone.username = "13800001111";
  phone.area = "+86";
  phone.timestamp = "1700000000";
  phone.captchaMode = "0";
  PhoneBean overseas = phone;
  overseas.area = "+852";
  overseas.phone = "(852)91234567";

  BindAccountService binding;
  const UpgradePhoneBean upgrade = Upgrade();
  BindQuorvelAccountBean account;
  account.username = "member1";
  account.sid = "7";
  account.phoneActiveKey = Secret("123456");
  account.pwd = Secret("00ff");
  (void)binding.CanBindAccount(account);
  (void)binding.RegisterUpgrade(upgrade);
  (void)binding.GetRegisterAndRealCodeDynamic(phone);
  (void)binding.GetRegisterAndRealCodeDynamic(overseas);
  CheckLogin(binding.QuickUpgrade(upgrade));
  (void)binding.GetUseAccountBindCode(phone);
  CheckLogin(binding.BindAccount(account));

  BindPhoneService phones;
  const PhoneBean bound = phones.GetPhoneBind(phone);
  if (bound.isLimit && !bound.isBindPhone) __builtin_trap();
  (void)BindPhoneService::StateOf(bound);
  (void)phones.GetBindPhoneCode(overseas);
  (void)phones.BindPhone(phone);

  FindPwdService passwords;
  FindPwdBean find;
  find.username = "member1";
  find.phoneNum = "13800001111";
  find.phoneActiveKey = Secret("123456");
  find.nPwd = Secret("00ff");
  (void)passwords.CheckUserExistence(find);
  (void)passwords.GetFindPwdCode(phone);
  (void)passwords.ResetPwd(find);
  (void)passwords.SetPwd(find);

  BindIdentityService identity;
  IdentityBean person;
  person.username = "member1";
  person.sid = "7";
  person.realName = "张三";
  person.idCard = "11010519491231002X";
  person.phoneNum = "13800001111";
  person.phoneActiveKey = "123456";
  (void)identity.GetIdentityBind(person);
  (void)identity.GetBindIdentityCodeDynamic(overseas);
  const BindIdCardCallBackBean result = identity.BindIdentity(person);
  (void)result.CreatebindIdCardCallBackJson();
  (void)identity.BindIdentityWithNoVerifyCode(person);
}

}  // namespace

// Every exchange logs its address and status: lines for every input would slow the runs down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  namespace phone_support = platform::phone::testing_support;
  static auto* env = [] {
    auto* e = new phone_support::PhoneTestEnvironment(phone_support::SdkTestSettings());
    platform::phone::RegisterUrlProtocol(
        {.name = "FuzzReply",
         .canInit = [](const UrlRequest&) { return true; },
         .canonical = nullptr,
         .make =
             [](UrlRequest r, std::shared_ptr<UrlProtocolClient> c) {
               return std::make_shared<Answer>(std::move(r), std::move(c));
             }});
    return e;
  }();
  (void)env;
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::lock_guard lock(g_mutex);
    g_body = text;
  }
  accountsdk::HttpUtil::SetTransportForTesting(&AnswerInPlace);
  RunAll();
  if (const auto plain = platform::phone::ParseJsonBounded(text, 1 << 20);
      plain && plain->is_object()) {
    const platform::phone::Value reply = {
        {"status", "0"}, {"message", ""}, {"data", AESUtil::AesEncryptDic(*plain)}};
    std::lock_guard lock(g_mutex);
    g_body = reply.dump();
  }
  RunAll();
  // The one exchange through the URL session.
  accountsdk::HttpUtil::SetTransportForTesting(nullptr);
  CheckLogin(BindAccountService().QuickUpgrade(Upgrade()));
  // The toasts and panels the replies asked for would pile up on the main queue, which no one
  // pumps here: they go, so that a long run keeps the memory of a short one.
  platform::phone::MainRunLoop::Shared().ResetForTesting();
  return 0;
}
