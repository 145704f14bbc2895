#pragma once

// The grey display mode: while the online configuration's pageDisplayMode is exactly "1",
// every image loaded by name, the game's included, comes back grey (GreyImage: its truncated
// point size at scale 1). Installed once at start-up as the phone layer's named-image hook; the
// mode is read on every load, from any thread.
//
//   ImageExtension::Install();
//   Image::Named("...");   // grey while the mode is "1"

#include <memory>
#include <string>

#include "platform/phone/image.h"

namespace accountsdk {

class ImageExtension {
 public:
  static void Install();
  static bool GreyMode();
  // What Image::Named answers once installed.
  static std::shared_ptr<const platform::phone::Image> ImageWithName(
      const std::string& name, std::shared_ptr<const platform::phone::Image> original);
  // A page image's bounds in a document of page images: the screen width − 70 wide, in the
  // ratio 1753 : 1240 (the agreement texts shown as pages).
  static platform::phone::Rect PageAttachmentBounds();
};

}  // namespace accountsdk
