#include "accountsdk/ui/image_extension.h"

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "platform/phone/screen.h"

namespace accountsdk {

using namespace platform::phone;

bool ImageExtension::GreyMode() {
  auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  return config && config->pageDisplayMode == "1";
}

std::shared_ptr<const Image> ImageExtension::ImageWithName(const std::string&,
                                                           std::shared_ptr<const Image> original) {
  if (original && GreyMode()) return GreyImage(*original);
  return original;
}

void ImageExtension::Install() { SetImageNamedHook(&ImageExtension::ImageWithName); }

Rect ImageExtension::PageAttachmentBounds() {
  float w = static_cast<float>(Screen::Bounds().width - 70);
  float h = w * 1753.0f / 1240.0f;
  return {0, 0, w, h};
}

}  // namespace accountsdk
