#include "accountsdk/services/privacy_consent.h"

#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/services/gdpr_manage.h"

namespace accountsdk {

PrivacyConsent::PrivacyConsent() { Install(this); }

PrivacyConsent::~PrivacyConsent() { Install(nullptr); }

bool PrivacyConsent::PrivacyAgreed() {
  if (UserLocationManger::ShareInstance().IsCHN()) {
    return !CHNGDPRManage::NeedShowPrivacyProtocolView();
  }
  return !GDPRManage::NeedShowPrivacyProtocolView();
}

}  // namespace accountsdk
