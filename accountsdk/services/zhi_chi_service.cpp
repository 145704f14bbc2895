#include "accountsdk/services/zhi_chi_service.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <memory>

#include "accountsdk/foundation/exchange/qv_http_request.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/services/zc_post_bean.h"
#include "base/logging.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

std::optional<std::string> Text(const Value& data, const char* name) {
  if (!data.is_object()) return std::nullopt;
  const auto it = data.find(name);
  if (it == data.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return std::nullopt;
}

// The reply's "status" read as an integer (a number, or a text's leading digits).
int64_t StatusOf(const Value& reply) {
  if (!reply.is_object()) return 0;
  const auto it = reply.find("status");
  if (it == reply.end()) return 0;
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_number_float()) {
    // Out of range the conversion is undefined: such a status is no known one.
    const double d = it->get<double>();
    return d > -1e15 && d < 1e15 ? static_cast<int64_t>(d) : 0;
  }
  if (it->is_string()) {
    const auto& s = it->get_ref<const std::string&>();
    int64_t n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
  }
  return 0;
}

}  // namespace

void ZhiChiService::RequestZCVipWithSid(const std::string& sid, Response response) {
  auto shared = std::make_shared<Response>(std::move(response));
  ZCPostBean bean;
  bean.sid = sid;
  const auto fields = bean.CreateVIPDict();
  if (!fields) {
    base::GetLogger("ZhiChiService")->error("智齿客服VIP等级请求失败----no signing salt");
    (*shared)(std::nullopt, std::nullopt, 0);
    return;
  }
  const std::string url = SdkEndpoints::Get(SdkEndpoints::kProxyUrl) + kVipPath;
  QVHTTPRequest::Post(
      url, *fields,
      [shared](const Value& reply, const ResponseOpt&) {
        if (StatusOf(reply) == kVipStatus) {
          const Value data = reply.value("data", Value::object());
          (*shared)(Text(data, "zhichiKfId"), Text(data, "ios_overflow"), 1);
        } else {
          (*shared)(std::nullopt, std::nullopt, 0);
        }
      },
      [shared](const ErrorOpt& error, const ResponseOpt& response) {
        base::GetLogger("ZhiChiService")
            ->warn("智齿客服VIP等级请求失败----{}",
                   error ? error->description
                         : "HTTP " + std::to_string(response ? response->status : 0));
        (*shared)(std::nullopt, std::nullopt, 0);
      });
}

}  // namespace accountsdk
