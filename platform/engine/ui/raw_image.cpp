/*
 * Draws the texture that was set, or the one Graphic supplies while none is.
 */
#include "platform/engine/ui/raw_image.h"

#include <utility>

namespace platform::engine {

void RawImage::SetTexture(Ref<Texture> texture) {
  texture_ = std::move(texture);
  SetVerticesDirty();
}

Ref<Texture> RawImage::mainTexture() const {
  if (texture_) return texture_;
  return Graphic::mainTexture();
}

}  // namespace platform::engine
