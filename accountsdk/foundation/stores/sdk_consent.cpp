#include "accountsdk/foundation/stores/sdk_consent.h"

#include <atomic>

namespace accountsdk {
namespace {

std::atomic<SdkConsent*> g_consent{nullptr};

}  // namespace

void SdkConsent::Install(SdkConsent* consent) { g_consent = consent; }

bool SdkConsent::Agreed() {
  SdkConsent* consent = g_consent.load();
  return consent && consent->PrivacyAgreed();
}

}  // namespace accountsdk
