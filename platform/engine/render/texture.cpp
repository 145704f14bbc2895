/*
 * Keeps texture pixels in memory, converts them to and from PNG, and lends out temporary render
 * textures. New textures are handed to the running engine, which owns them. The active target, the
 * shared white texture and the temporary lists sit in one state object reached through
 * EngineLocal. Pixel edits change memory only; Apply raises the version that tells renderers to
 * upload again.
 */
#include "platform/engine/render/texture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/render/png_codec.h"
#include "platform/engine/render/render_system.h"

namespace platform::engine {
namespace {

// The lower limit of 1 means a texture made or resized here has at least one pixel, which
// GetPixel's clamping relies on.
int32_t ClampSide(int32_t side) { return std::clamp<int32_t>(side, 1, kMaxPngSide); }

struct TextureState {
  Ref<RenderTexture> active;
  Ref<Texture2D> white;
  // GetTemporary's textures: free ones wait for a request of their size.
  std::vector<Ref<RenderTexture>> temporaryFree;
  // A texture moves between the two lists and must not be in both, or it could be lent twice.
  std::vector<Ref<RenderTexture>> temporaryInUse;
};

}  // namespace

// The pixel count uses the clamped width_ and height_, which the base class has set by then, not
// the raw arguments.
Texture2D::Texture2D(int32_t w, int32_t h, TextureFormat format)
    : Texture(ClampSide(w), ClampSide(h)),
      format_(format),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              Color32(0, 0, 0, 0)) {}

Ref<Texture2D> Texture2D::Create(int32_t width, int32_t height, TextureFormat format) {
  std::unique_ptr<Texture2D> t(new Texture2D(width, height, format));
  return Ref<Texture2D>(static_cast<Texture2D*>(Engine::current().AdoptAsset(std::move(t))));
}

Ref<Texture2D> Texture2D::whiteTexture() {
  auto& s = EngineLocal<TextureState>::Get();
  if (!s.white) {
    // 4 x 4 must match the 16 pixels below, or SetPixels32 would refuse them.
    s.white = Create(4, 4);
    s.white->SetName("UnityWhite");
    s.white->SetPixels32(std::vector<Color32>(16, Color32(255, 255, 255, 255)));
  }
  return s.white;
}

Color Texture2D::GetPixel(int32_t x, int32_t y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

// Does not raise the version, and neither do SetPixels32 and Resize: call Apply after the last
// edit.
void Texture2D::SetPixel(int32_t x, int32_t y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = c;
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
  if (pixels.size() != pixels_.size()) {
    Debug::LogError("Texture2D::SetPixels32: " + std::to_string(pixels.size()) + " pixels for a " +
                    std::to_string(width_) + "x" + std::to_string(height_) + " texture");
    return;
  }
  pixels_ = std::move(pixels);
}

// Discards the old pixels instead of scaling them. Sides are clamped, so Resize(0, 5) gives 1 x 5
// and still returns true.
bool Texture2D::Resize(int32_t width, int32_t height) {
  width_ = ClampSide(width);
  height_ = ClampSide(height);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                 Color32(0, 0, 0, 0));
  return true;
}

void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY) {
  RenderSystem::Get().ReadPixels(RenderTexture::active().get(), source, *this, destX, destY);
}

// Flattens the pixels in stored order to four bytes each, r, g, b, a; LoadImage reads the same
// layout back, with pixel i at byte i * 4.
std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> rgba;
  rgba.reserve(pixels_.size() * 4);
  for (const Color32& c : pixels_) {
    rgba.push_back(c.r);
    rgba.push_back(c.g);
    rgba.push_back(c.b);
    rgba.push_back(c.a);
  }
  return EncodePng(width_, height_, rgba);
}

bool Texture2D::LoadImage(std::span<const uint8_t> png) {
  std::string why;
  // Decoding finishes before any member is touched, which is what leaves the texture unchanged on
  // failure.
  const std::optional<DecodedImage> image = DecodePng(png, &why);
  if (!image) {
    Debug::LogError("Texture2D::LoadImage: '" + name() + "': " + why);
    return false;
  }
  width_ = image->width;
  height_ = image->height;
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    pixels_[i] = Color32(image->rgba[i * 4], image->rgba[i * 4 + 1], image->rgba[i * 4 + 2],
                         image->rgba[i * 4 + 3]);
  }
  // Replaces whatever format the texture was created with, as the pixels now hold all four
  // channels.
  format_ = TextureFormat::RGBA32;
  Apply();
  return true;
}

Ref<RenderTexture> RenderTexture::Create(int32_t width, int32_t height, int32_t depth) {
  std::unique_ptr<RenderTexture> t(new RenderTexture(ClampSide(width), ClampSide(height), depth));
  return Ref<RenderTexture>(
      static_cast<RenderTexture*>(Engine::current().AdoptAsset(std::move(t))));
}

Ref<RenderTexture> RenderTexture::active() { return EngineLocal<TextureState>::Get().active; }

void RenderTexture::SetActive(Ref<RenderTexture> texture) {
  EngineLocal<TextureState>::Get().active = std::move(texture);
}

Ref<RenderTexture> RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depth) {
  auto& s = EngineLocal<TextureState>::Get();
  // Clamping comes before the search, so a request for width 0 can match the free texture of width
  // 1 made for an earlier one.
  width = ClampSide(width);
  height = ClampSide(height);
  // Empty references go first because the search below dereferences each entry.
  std::erase_if(s.temporaryFree, [](const Ref<RenderTexture>& t) { return !t; });
  const auto free =
      std::find_if(s.temporaryFree.begin(), s.temporaryFree.end(), [&](const auto& t) {
        return t->width() == width && t->height() == height && t->depth() == depth;
      });
  Ref<RenderTexture> texture;
  if (free != s.temporaryFree.end()) {
    // The reference is copied out before erase, which invalidates the iterator.
    texture = *free;
    s.temporaryFree.erase(free);
  } else {
    texture = Create(width, height, depth);
    texture->SetName("TempBuffer");
  }
  // Marks the texture created again, since an earlier borrower may have called Release on it. A
  // reused texture's old contents are not cleared here.
  texture->CreateTexture();
  s.temporaryInUse.push_back(texture);
  return texture;
}

void RenderTexture::ReleaseTemporary(const Ref<RenderTexture>& texture) {
  auto& s = EngineLocal<TextureState>::Get();
  const auto at = std::find(s.temporaryInUse.begin(), s.temporaryInUse.end(), texture);
  // A second release of the same texture stops here, as the first took it off the list; otherwise
  // it would be listed free twice and go to two borrowers.
  if (!texture || at == s.temporaryInUse.end()) return;
  s.temporaryInUse.erase(at);
  // Without this, ReadPixels could go on reading a texture that now belongs to the next borrower.
  if (s.active == texture) s.active = nullptr;
  s.temporaryFree.push_back(texture);
}

int32_t RenderTexture::TemporaryInUse() {
  auto& s = EngineLocal<TextureState>::Get();
  // Entries whose reference has become empty are dropped first, so they do not count as still
  // lent.
  std::erase_if(s.temporaryInUse, [](const Ref<RenderTexture>& t) { return !t; });
  return static_cast<int32_t>(s.temporaryInUse.size());
}

}  // namespace platform::engine
