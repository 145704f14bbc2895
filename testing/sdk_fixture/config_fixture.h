#pragma once

// Online configuration files as the publisher's configuration host writes them, made with the
// phone layer's crypto (not the SDK's) from the test settings' DES key and token suffix:
//
//   Value reply = testing_support::MakeConfigReply({{"loginUrl", "https://login.svc.test/"}});
//   reply["token"] = "0123...";   // a bad token
//
// Call with the test settings loaded (PhoneTestEnvironment(SdkTestSettings())).

#include <string>

#include "platform/phone/types.h"

namespace accountsdk::testing_support {

// {"token": MD5(config + suffix), "config": DES-ECB hex of the record's JSON text}.
platform::phone::Value MakeConfigReply(const platform::phone::Value& record);
// The same around any plain text (for records that are no JSON object).
platform::phone::Value MakeConfigReplyOfText(const std::string& plain);
// The DES hex text of a plain text under the test key (a kochavaKey as files carry it).
std::string DesHex(const std::string& plain);

}  // namespace accountsdk::testing_support
