#pragma once

// Textures as pixel data. `Texture2D` keeps RGBA32 pixels, row 0 at the bottom, and writes and
// reads PNG files; `RenderTexture` is the target a camera may render into (the default renderer
// leaves it as it is). Both are runtime assets that the engine owns until destroyed.
//
//   Ref<Texture2D> t = Texture2D::Create(64, 32);
//   t->SetPixel(0, 0, Color::red());
//   t->Apply();
//   std::vector<uint8_t> png = t->EncodeToPNG();
//   Ref<Texture2D> back = Texture2D::Create(2, 2);
//   back->LoadImage(png);                         // resizes to 64 x 32

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode : int32_t { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
enum class TextureFormat : int32_t { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

class Texture : public Object {
 public:
  std::string_view GetTypeName() const override { return "Texture"; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

 protected:
  Texture(int32_t w, int32_t h) : width_(w), height_(h) {}
  int32_t width_;
  int32_t height_;
};

class Texture2D final : public Texture {
 public:
  // Sizes are clamped to 1 .. 8192 a side; new pixels are clear (transparent black).
  static Ref<Texture2D> Create(int32_t width, int32_t height,
                               TextureFormat format = TextureFormat::RGBA32);
  static Ref<Texture2D> whiteTexture();

  std::string_view GetTypeName() const override { return "Texture2D"; }
  TextureFormat format() const { return format_; }

  Color GetPixel(int32_t x, int32_t y) const;    // clamped to the edges
  void SetPixel(int32_t x, int32_t y, Color c);  // outside: ignored
  std::vector<Color32> GetPixels32() const { return pixels_; }
  // Refused (an error) when the count is not width x height.
  void SetPixels32(std::vector<Color32> pixels);
  void Apply() { ++version_; }
  // How often Apply ran (renderers upload again when it changes).
  uint64_t version() const { return version_; }
  bool Resize(int32_t width, int32_t height);
  // Copies from the active render texture through the renderer (nothing with the default one).
  void ReadPixels(Rect source, int32_t destX, int32_t destY);

  std::vector<uint8_t> EncodeToPNG() const;
  // Replaces size and pixels from PNG bytes; false (an error, nothing changed) for bad data.
  bool LoadImage(std::span<const uint8_t> png);

 private:
  Texture2D(int32_t w, int32_t h, TextureFormat format);
  TextureFormat format_;
  std::vector<Color32> pixels_;
  uint64_t version_ = 0;
};

class RenderTexture final : public Texture {
 public:
  static Ref<RenderTexture> Create(int32_t width, int32_t height, int32_t depth = 24);
  std::string_view GetTypeName() const override { return "RenderTexture"; }
  int32_t depth() const { return depth_; }
  bool IsCreated() const { return created_; }
  bool CreateTexture() { return created_ = true; }
  void Release() { created_ = false; }
  // The texture ReadPixels reads from (nothing: the screen).
  static Ref<RenderTexture> active();
  static void SetActive(Ref<RenderTexture> texture);
  // A render texture of the size for a short use (a bake), from the engine's free list or new;
  // sides below 1 are taken as 1. Give it back with ReleaseTemporary: it is then free for the
  // next request of the same size and depth (a texture not from GetTemporary is ignored).
  static Ref<RenderTexture> GetTemporary(int32_t width, int32_t height, int32_t depth = 0);
  static void ReleaseTemporary(const Ref<RenderTexture>& texture);
  // The textures handed out by GetTemporary and not given back.
  static int32_t TemporaryInUse();
  // The contents need not be kept (the next draw covers them).
  void DiscardContents() {}

 private:
  RenderTexture(int32_t w, int32_t h, int32_t depth) : Texture(w, h), depth_(depth) {}
  int32_t depth_;
  bool created_ = false;
};

}  // namespace platform::engine
