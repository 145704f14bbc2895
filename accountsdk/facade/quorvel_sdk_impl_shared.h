#pragma once

// What the sources of QuorvelSDKImpl share: the SDK's logger and whether the player is in the
// mainland region (which decides the login roads and the customer service).

#include "accountsdk/foundation/config/user_location_manger.h"
#include "base/logging.h"

namespace accountsdk {

inline base::LoggerPtr QuorvelSdkLog() { return base::GetLogger("QuorvelSDK"); }

inline bool QuorvelSdkMainland() { return UserLocationManger::ShareInstance().IsCHN(); }

}  // namespace accountsdk
