#pragma once

// The phone bound to a mainland account: whether one is bound and which, the SMS code that
// proves a new number, and the binding.
//
//   PhoneBean query;
//   query.username = record.username;
//   PhoneBean bound = BindPhoneService().GetPhoneBind(query);
//   switch (BindPhoneService::StateOf(bound)) { ... }
//
// Each operation is one synchronous encrypted exchange (at most 5 s) on the caller's thread;
// a refusal's message is shown by the service (2 s). Nothing is stored.
//
// The answer has three states. A query the service refused with "70005" (too many queries) sets
// `isBindPhone` and `isLimit` together, as the account centre expects; a caller that asks only
// `isBindPhone` would take it for a bound phone, so callers decide by StateOf.

#include "accountsdk/foundation/stores/phone_bean.h"

namespace accountsdk {

class BindPhoneService {
 public:
  static constexpr const char* kBindStatusPath = "aes/phone/get_bind_status";
  static constexpr const char* kBindPath = "aes/phone/bind";
  static constexpr const char* kPhoneCodePath = "aes/message/send_phone_code";
  static constexpr const char* kOverseaCodePath = "aes/message/send_oversea_code";

  enum class State { kNotBound, kBound, kLimited };
  static State StateOf(const PhoneBean& answer);

  // Never fails: a new bean with `isBindPhone`, `phone` and `isLimit`.
  PhoneBean GetPhoneBind(const PhoneBean& bean);
  // "BIND" on the mainland path, "BIND_PHONE_OVERSEA" on the overseas one.
  bool GetBindPhoneCode(const PhoneBean& bean);
  bool BindPhone(const PhoneBean& bean);
};

}  // namespace accountsdk
