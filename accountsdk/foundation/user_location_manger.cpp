#include "accountsdk/foundation/user_location_manger.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/user_default_manage.h"
#include "base/logging.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

auto Log() { return base::GetLogger("UserLocationManger"); }

}  // namespace

UserLocationManger& UserLocationManger::ShareInstance() {
  static UserLocationManger* manager = new UserLocationManger();
  return *manager;
}

bool UserLocationManger::IsCHN() {
  const auto stored = UserDefaultManage::ShareInstance().GetValueForKey(kIsChnKey);
  if (!stored) {
    Log()->info("QV_ISCHN : nil");
    return false;
  }
  const bool chn = platform::phone::UserDefaults::AsBool(stored);
  Log()->debug("QV_ISCHN : {}", chn ? "YES" : "NO");
  return chn;
}

}  // namespace accountsdk
