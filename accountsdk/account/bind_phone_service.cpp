/*
 * Sends the phone-binding exchanges to the member service as encrypted bodies built by the bean,
 * and turns the reply's status into a bean or a bool. Status "0" is success; any other status
 * shows the refusal, while a missing reply adds no message here.
 */
#include "accountsdk/account/bind_phone_service.h"

#include "accountsdk/account/account_exchange.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"

namespace accountsdk {
namespace {

bool Accepted(const std::optional<LoginReply>& reply) {
  if (!reply) return false;
  if (reply->status == "0") return true;
  AccountExchange::ShowRefusal(*reply, 2);
  return false;
}

}  // namespace

// The limit is tested first because a limited answer also carries isBindPhone and would otherwise
// read as kBound.
BindPhoneService::State BindPhoneService::StateOf(const PhoneBean& answer) {
  if (answer.isLimit) return State::kLimited;
  return answer.isBindPhone ? State::kBound : State::kNotBound;
}

PhoneBean BindPhoneService::GetPhoneBind(const PhoneBean& bean) {
  PhoneBean result;
  const auto reply =
      AccountExchange::Encrypted(AccountExchange::MemberBase() + kBindStatusPath,
                                 bean.CreateGetPhoneBindParams(), "QUORVEL_URL_GET_PHONE_BIND");
  // The untouched bean equals the answer for an account with no phone, so callers can't tell a
  // failed exchange from "not bound".
  if (!reply) return result;
  if (reply->status == "0") {
    if (AccountExchange::IsTrue(reply->Raw("isBind"))) {
      result.isBindPhone = true;
      result.phone = reply->Text("phone");
    }
    return result;
  }
  if (reply->status == "70005") {
    result.isBindPhone = true;
    result.isLimit = true;
  }
  AccountExchange::ShowRefusal(*reply, 2);
  return result;
}

bool BindPhoneService::GetBindPhoneCode(const PhoneBean& bean) {
  // A bean without an area counts as mainland. The flag picks path and type together: "+852" gives
  // kOverseaCodePath with "BIND_PHONE_OVERSEA".
  const bool mainland = !bean.area || *bean.area == "+86";
  return Accepted(AccountExchange::Encrypted(
      AccountExchange::MemberBase() + (mainland ? kPhoneCodePath : kOverseaCodePath),
      bean.CreateGetCodeParams(mainland ? "BIND" : "BIND_PHONE_OVERSEA",
                               QuorvelSDK::GetQuorvelGame()),
      "QUORVEL_URL_SEND_CODE"));
}

bool BindPhoneService::BindPhone(const PhoneBean& bean) {
  return Accepted(AccountExchange::Encrypted(AccountExchange::MemberBase() + kBindPath,
                                             bean.CreateBindPhoneParams(),
                                             "QUORVEL_URL_BIND_PHONE"));
}

}  // namespace accountsdk
