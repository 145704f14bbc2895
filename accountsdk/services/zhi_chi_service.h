#pragma once

// The customer-service VIP lookup: posts the signed user id (ZCPostBean) as a form to
// "crm/vip/is_vip" of the web proxy (SdkEndpoints' proxy_url) and answers the agent id, the
// overflow mode and the VIP flag. A reply whose "status" is 100 (a number or its text) gives its
// data's "zhichiKfId" and "ios_overflow" and 1; any other reply, a failed request or a missing
// salt gives nothing, nothing and 0. The response runs on the network layer's background queue.
//
//   ZhiChiService::RequestZCVipWithSid("10086", [](auto kfId, auto overflow, int32_t vip) { ... });

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace accountsdk {

class ZhiChiService {
 public:
  static constexpr const char* kVipPath = "crm/vip/is_vip";
  static constexpr int64_t kVipStatus = 100;

  using Response = std::function<void(const std::optional<std::string>& kfId,
                                      const std::optional<std::string>& overflow, int32_t vip)>;
  static void RequestZCVipWithSid(const std::string& sid, Response response);
};

}  // namespace accountsdk
