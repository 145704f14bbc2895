#pragma once

// The overseas consent records: per overseas account (the stored overseas login's user id), the
// date on which it agreed to the privacy policy, in the keychain item "GDPR" as
// {userid: {"GDPRTime": "yyyyMMdd"}}. Consent is asked for again once that date is more than
// 730 days old; never in the mainland.
//
//   if (GDPRManage::NeedShowPrivacyProtocolView()) ShowConsentPanel();
//   GDPRManage::AddCurrentGDPR("1");   // on accept: today's date when due, and the consent log
//   GDPRManage::DeleteCurrentGDPR();   // on refusal
//
// The overseas consent log goes through the sender the attribution-log client installs at
// start-up (until then the call is only logged). Dates are the publisher's (UTC+8) calendar
// days. Any thread.

#include <functional>
#include <optional>
#include <string>

#include "platform/phone/types.h"

namespace accountsdk {

class GDPRManage {
 public:
  static constexpr const char* kGdprKey = "GDPR";
  static constexpr const char* kGdprTime = "GDPRTime";
  static constexpr int64_t kValidDays = 730;

  // The current overseas account's record, or nothing (no account or no record).
  static std::optional<platform::phone::Value> GetCurrentGDPR();
  // Records today's consent when the account has none or an expired one, and then sends the
  // consent log (kind 1, the node); otherwise keeps the date and sends nothing.
  static void AddCurrentGDPR(const std::string& node);
  static void DeleteCurrentGDPR();
  // False in the mainland; otherwise true without a record or with an expired one.
  static bool NeedShowPrivacyProtocolView();
  // More than 730 days between the record's date and today; a record without a readable date
  // counts as expired.
  static bool IsOverTwoYears(const platform::phone::Value& record);

  // The overseas consent log: (kind, node). Not owned by anyone else; {} removes it.
  using ConsentLogSender = std::function<void(int32_t kind, const std::string& node)>;
  static void SetConsentLogSender(ConsentLogSender sender);
};

}  // namespace accountsdk
