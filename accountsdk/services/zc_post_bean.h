#pragma once

// The customer-service VIP lookup's request: the user id and its signature, MD5 of
// sid "%" today's Shanghai date "%" the VIP salt (the deployment's setting sdk.vip_salt), as 32
// lower-case hex digits. Without the salt there is no signature, and so no request.
//
//   ZCPostBean bean;
//   bean.sid = "10086";
//   if (auto fields = bean.CreateVIPDict()) Post(url, *fields);   // {"sid", "sign"}

#include <optional>
#include <string>

#include "platform/phone/types.h"

namespace accountsdk {

struct ZCPostBean {
  std::optional<std::string> sid;
  // Kept for callers that read it; the request computes the signature afresh.
  std::optional<std::string> sign;

  // MD5(sid "%" date "%" salt) for today; nothing without the salt.
  std::optional<std::string> Signature() const;
  // {"sid": sid, "sign": signature}; nothing without the salt.
  std::optional<platform::phone::Value> CreateVIPDict() const;
  // The same as a form, "sid=…&sign=…", each value percent-encoded.
  std::optional<std::string> CreatJsonString() const;
};

}  // namespace accountsdk
