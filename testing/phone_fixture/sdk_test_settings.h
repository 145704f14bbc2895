#pragma once

// The values the SDK shares with its servers (cipher keys and the like), as the local test
// server and the known-answer tests use them. They live only here, in
// testing/phone_fixture/sdk_test_settings.json: no library holds them, and scripts/check-secrets
// fails when one appears anywhere else in the tree. A deployment provides its own settings file.
//
//   Settings::Get().LoadForTesting(testing_support::SdkTestSettings());

#include "platform/phone/types.h"

namespace platform::phone::testing_support {

// The settings object {"sdk": {"aes_key": ..., "aes_iv": ..., "des_key": ...,
// "config_token_suffix": ..., "skan_hmac_key": ..., "logmonitor_salt": ..., "builtin_rows":
// {game code: {field: text}}}}. Throws
// std::runtime_error when the file cannot be read.
const Value& SdkTestSettings();

}  // namespace platform::phone::testing_support
