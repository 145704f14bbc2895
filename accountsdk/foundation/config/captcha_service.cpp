#include "accountsdk/foundation/config/captcha_service.h"

#include "accountsdk/foundation/config/sdk_exchange.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "platform/phone/percent_encoding.h"

namespace accountsdk {
using platform::phone::Value;

QVBaseBean CaptchaService::BeanFromReply(const Value& reply) {
  QVBaseBean bean;
  bean.status.clear();
  bean.message.clear();
  if (!reply.is_object()) return bean;
  auto text = [&](const char* name, bool anyKind) -> std::optional<std::string> {
    const auto it = reply.find(name);
    if (it == reply.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean() || anyKind) {
      return it->dump(-1, ' ', false, Value::error_handler_t::replace);
    }
    return std::nullopt;
  };
  bean.status = text("status", false).value_or("");
  bean.type = text("type", false);
  bean.data = text("data", true);
  bean.message = text("message", false).value_or("");
  return bean;
}

void CaptchaService::GetCaptchaMode(const std::string& system,
                                    std::function<void(const QVBaseBean&)> result) {
  platform::phone::UrlRequest request;
  request.url = SdkEndpoints::Get(SdkEndpoints::kCaptchaUrl) + "captcha/get_mode.do?sys=" +
                platform::phone::PercentEncode(system, platform::phone::CharacterSet::Unreserved());
  request.method = "POST";
  request.timeout = 60;
  request.SetHeader("Content-Type", "application/x-www-form-urlencoded");
  SdkExchange::Send(std::move(request), [result = std::move(result)](const auto& outcome) {
    if (!result) return;
    if (outcome.json && !outcome.error) return result(BeanFromReply(*outcome.json));
    const platform::phone::UrlError error =
        outcome.error
            ? *outcome.error
            : platform::phone::UrlError{kBadServerResponse,
                                        platform::phone::UrlErrorDescription(kBadServerResponse)};
    QVBaseBean bean;
    bean.status = "0";
    bean.type = std::to_string(error.code);
    bean.message = error.description;
    result(bean);
  });
}

}  // namespace accountsdk
