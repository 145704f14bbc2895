#pragma once

// The foundation's consent outlet (SdkConsent) answered from the consent records: in the
// mainland, the privacy policy accepted on this device (CHNGDPRManage); overseas, a valid consent
// of the current account (GDPRManage). The facade holds one from start-up on; it installs
// itself when made and uninstalls when it goes.
//
//   PrivacyConsent consent;   // device facts that need consent are read from now on

#include "accountsdk/foundation/stores/sdk_consent.h"

namespace accountsdk {

class PrivacyConsent final : public SdkConsent {
 public:
  PrivacyConsent();
  ~PrivacyConsent() override;
  PrivacyConsent(const PrivacyConsent&) = delete;
  PrivacyConsent& operator=(const PrivacyConsent&) = delete;

  bool PrivacyAgreed() override;
};

}  // namespace accountsdk
