/*
 * Sends one request to the account services and turns the answer into a LoginReply, or into
 * nothing when the HTTP bean comes back without a status. Encrypted hands a value to
 * DealHttpAlertNew as paramsDic, while Form hands a ready-made string to DealHttp as params.
 * Callers then judge the reply with the other helpers, which look into its raw json as well as its
 * parsed fields. No state is kept between calls.
 */
#include "accountsdk/account/account_exchange.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "base/logging.h"

namespace accountsdk {
namespace {

auto Log() { return base::GetLogger("AccountExchange"); }

}  // namespace

std::string AccountExchange::MemberBase() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  // A missing configuration, a missing address and an empty one all fall back to the built-in
  // endpoint.
  if (config && config->memberUrl && !config->memberUrl->empty()) return *config->memberUrl;
  return SdkEndpoints::Get(SdkEndpoints::kMemberUrl);
}

std::string AccountExchange::LoginBase() { return DataUtil::GetLoginDomainByType(0); }

std::optional<LoginReply> AccountExchange::Encrypted(const std::string& url,
                                                     platform::phone::Value body,
                                                     const char* logName,
                                                     const std::string& query) {
  HttpBean http;
  // The query is appended as it stands, so its separator and escaping must already be in it.
  http.url = url + query;
  http.paramsDic = std::move(body);
  // The address only: a captcha query carries the page's proof.
  Log()->info("{} {}", logName, url);
  HttpUtil::DealHttpAlertNew(http);
  if (!http.status) return std::nullopt;
  return LoginReply::Read(http.result);
}

std::optional<LoginReply> AccountExchange::Form(const std::string& url, const std::string& form,
                                                const char* logName) {
  HttpBean http;
  http.url = url;
  http.params = form;
  Log()->info("{} {}", logName, url);
  HttpUtil::DealHttp(http);
  if (!http.status) return std::nullopt;
  return LoginReply::Read(http.result);
}

std::string AccountExchange::Message(const LoginReply& reply) {
  if (!reply.json.is_object()) return "";
  const auto it = reply.json.find("message");
  // A null "message" counts as absent, so ShowRefusal shows kUnreadable for it.
  if (it == reply.json.end() || it->is_null()) return "";
  return reply.message;
}

void AccountExchange::ShowRefusal(const LoginReply& reply, double seconds) {
  const std::string message = Message(reply);
  SdkNotice::Toast(message.empty() ? std::string(kUnreadable) : message, seconds);
}

bool AccountExchange::DataReadable(const LoginReply& reply) {
  if (!reply.json.is_object()) return false;
  const auto data = reply.json.find("data");
  // No "data" passes, but a null or nested "data" fails below, since only a string can be
  // decrypted.
  if (data == reply.json.end()) return true;
  if (!data->is_string()) return false;
  return AESUtil::AesDecryptObject(data->get<std::string>()).has_value();
}

bool AccountExchange::IsTrue(const std::optional<platform::phone::Value>& v) {
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;
  // The match is exact: "TRUE" or " 1" is false.
  if (v->is_string()) return v->get<std::string>() == "1" || v->get<std::string>() == "true";
  return false;
}

}  // namespace accountsdk
