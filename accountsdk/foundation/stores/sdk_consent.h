#pragma once

// Whether the player has agreed to the privacy policy on this device, as the consent records
// above the foundation (CHNGDPRManage, GDPRManage) decide it. The device facts that can tell
// one device from another without being asked for (the Wi-Fi network, the device name's
// digest, the boot and system-file times) are read only with that consent, "N/A" otherwise.
// The reporting layer installs its implementation at start-up; until then there is no consent.
// Any thread.
//
//   const std::string boot = SdkConsent::Agreed() ? BootTime() : "N/A";

namespace accountsdk {

class SdkConsent {
 public:
  // The text a gated fact gives without consent.
  static constexpr const char* kWithheld = "N/A";

  virtual ~SdkConsent() = default;
  virtual bool PrivacyAgreed() = 0;

  // Not owned; nullptr removes it. Keep the object alive while it is installed.
  static void Install(SdkConsent* consent);
  static bool Agreed();
};

}  // namespace accountsdk
