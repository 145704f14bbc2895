#include "platform/engine/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>
#include <tuple>

#include "base/atomic_file.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/sprite_outline_pass.h"
#include "platform/engine/render/texture.h"

namespace platform::engine::sdl {

// What a vertex draws with: its texture (null: colour only), and whether it draws at all (a
// text's characters without a glyph do not). Outside the unnamed namespace, as the renderer's
// scratch lists hold it.
struct SdlVertexSlot {
  SDL_Texture* texture = nullptr;
  bool draws = true;
};

namespace {

// Positions beyond this many pixels are clipped away anyway; SDL converts them to integers.
constexpr float kFarPixels = 1e6f;

int ToInt(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -kFarPixels, kFarPixels)));
}

float Finite(float v) { return std::isfinite(v) ? std::clamp(v, -kFarPixels, kFarPixels) : 0.0f; }

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

// Colours multiply as the engine's do: channel x channel / 255.
uint8_t Mul(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>((static_cast<uint32_t>(a) * b + 127u) / 255u);
}

bool IndicesValid(const std::vector<int32_t>& indices, std::size_t vertices) {
  if (indices.empty() || indices.size() % 3 != 0) return false;
  return std::all_of(indices.begin(), indices.end(),
                     [&](int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < vertices; });
}

// An axis-aligned rectangle of one colour with its texture laid straight: a copy, which every
// renderer does fast (the software renderer's triangles are ten times slower).
struct RectCopy {
  SDL_Texture* texture = nullptr;
  SDL_Rect src{};
  SDL_FRect dst{};
  SDL_Color color{};
  int flip = 0;
};

}  // namespace

struct SdlRenderer::Scratch {
  std::vector<SDL_Vertex> vertices;
  std::vector<SDL_Vertex> geometry;  // the same, positions on whole pixels (for the geometry)
  std::vector<SdlVertexSlot> slots;
  std::vector<int> pending;
  std::vector<int32_t> pages;
};

// What an item of the last frame drew with: its own data, the texture it came to (with the
// version uploaded) and its material's tint. Outside the unnamed namespace, as the kept lists
// hold it.
struct SdlItemRecord {
  DrawKind kind = DrawKind::Sprite;
  bool clipped = false;
  Rect clipRect;
  int32_t textureId = 0;
  // A Texture2D's version, or how often a render texture had been drawn into.
  uint64_t textureVersion = 0;
  // False for a texture of a kind whose changes are not followed: such an item never counts as
  // the same.
  bool knownTexture = true;
  Color32 tint;
  uint64_t outline = 0;        // the outline it asked for (0: none)
  int64_t fontGeneration = 0;  // text only: the atlas its cells came from
  std::vector<DrawVertex> vertices;
  std::vector<int32_t> indices;
  std::u32string glyphs;
  // Frames in a row it was the same as in the frame before.
  int32_t sameFrames = 0;
  // The box round its vertices in the world, found when first needed after a change.
  bool boxed = false;
  Vector3 low;
  Vector3 high;
};

// Where a camera's list lands: the mapping, the viewport, the background, the target's size.
using SdlViewKey = std::array<float, 24>;

struct SdlRenderer::Layer {
  std::vector<SdlItemRecord> records;
  SdlViewKey key{};
  int32_t keySameFrames = -1;  // frames in a row the key stayed (-1: none yet)
  SDL_Texture* texture = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  KeptSet kept;           // the items the texture holds
  bool seen = false;      // in the frame being drawn
  int32_t panFrames = 0;  // frames in a row the camera moved in its place alone
  // While the camera pans: the steady items drawn once, with a margin all round, into a texture
  // larger than the viewport, copied shifted by whole pixels each frame.
  SDL_Texture* pan = nullptr;
  int32_t panWidth = 0;
  int32_t panHeight = 0;
  KeptSet panKept;                  // the items the pan texture holds
  SDL_Texture* panSpare = nullptr;  // where the pan texture moves when the view nears its edge
  ViewMapping panMap;               // the mapping it was drawn by, less its place in the texture
  SdlViewKey panKey{};              // the key of that mapping
  int32_t panX = 0;                 // where the viewport's top left lay in it at that mapping
  int32_t panY = 0;
  // What its last copy showed: from where, in which frame, and the mapping that draws it.
  int32_t panShownX = 0;
  int32_t panShownY = 0;
  int64_t panShownFrame = -1;
  ViewMapping panShownMap;
  // What the still texture was drawn by: the key and mapping of its frame.
  SdlViewKey keptKey{};
  ViewMapping keptMap;
  int32_t zoomFrames = 0;  // frames in a row the camera's scale changed (its place may too)
  // While the camera zooms: the steady items as an earlier frame showed them (a texture the
  // target's size, the viewport where it is on the target), scaled to where they lie now.
  SDL_Texture* zoom = nullptr;
  SDL_Texture* zoomSpare = nullptr;  // where a frame is drawn that becomes the next source
  KeptSet zoomKept;                  // the items it holds
  ViewMapping zoomMap;               // the mapping it was drawn by
  SdlViewKey zoomKey{};              // the key of that mapping
  int32_t zoomWidth = 0;
  int32_t zoomHeight = 0;
};

// What a camera drew into a render texture last: a render that would draw the same into pixels
// that nothing touched since leaves them as they are.
struct SdlTargetPicture {
  int32_t cameraId = 0;
  SdlViewKey key{};
  std::vector<SdlItemRecord> records;
  uint64_t draws = 0;  // the texture's count of draws right after it (0: none)
};

struct SdlRenderer::Kept {
  std::unordered_map<int32_t, Layer> layers;  // by the camera's instance id
  std::vector<SdlItemRecord> overlay;
  std::array<float, 4> sizes{};                            // target and engine screen
  std::unordered_map<int32_t, SdlTargetPicture> pictures;  // by the render texture's id
};

namespace {

static_assert(sizeof(DrawVertex) == sizeof(Vector3) + sizeof(Color32) + sizeof(Vector2),
              "draw vertices are compared as bytes: they must have no padding");

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameRect(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof(Rect)) == 0; }

// The texture an item draws (its own, else its material's) and its material's tint.
struct ResolvedLook {
  Ref<Texture> texture;
  Color32 tint{255, 255, 255, 255};
};

ResolvedLook LookOf(const DrawItem& item) {
  ResolvedLook look{item.texture, Color32(255, 255, 255, 255)};
  if (const Material* m = item.material.get()) {
    if (!look.texture) look.texture = m->mainTexture();
    look.tint = m->color();
  }
  return look;
}

// The outline an item asks for, as one value (0: none), so that a change of it draws again.
uint64_t OutlineOf(const DrawItem& item) {
  const auto settings = SpriteOutlinePass::Of(item.material.get());
  if (!settings) return 0;
  const Color32 c(settings->color);
  uint64_t value = 1469598103934665603ull;  // FNV-1a over the settings' bytes
  const auto mix = [&value](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  };
  mix(&c, sizeof(c));
  mix(&settings->width, sizeof(float));
  mix(&settings->spriteSize.x, sizeof(float));
  mix(&settings->spriteSize.y, sizeof(float));
  return value == 0 ? 1 : value;
}

// Whether the item draws what the record drew; if not, the record takes the item's data.
// `drawsInto(texture)` tells how often a render texture was drawn into: while that stays, so do
// its pixels.
template <class DrawsInto>
bool Follow(SdlItemRecord& r, const DrawItem& item, int64_t fontGeneration,
            const DrawsInto& drawsInto) {
  const ResolvedLook look = LookOf(item);
  const uint64_t outline = OutlineOf(item);
  const Texture* texture = look.texture.get();
  const int32_t id = texture != nullptr ? texture->GetInstanceID() : 0;
  const auto* t2 = dynamic_cast<const Texture2D*>(texture);
  const auto* rt = t2 == nullptr ? dynamic_cast<const RenderTexture*>(texture) : nullptr;
  const bool known = texture == nullptr || t2 != nullptr || rt != nullptr;
  const uint64_t version = t2 != nullptr ? t2->version() : rt != nullptr ? drawsInto(*rt) : 0;
  const int64_t generation = item.glyphs.empty() ? 0 : fontGeneration;
  const bool same = r.knownTexture && known && r.kind == item.kind && r.clipped == item.clipped &&
                    (!item.clipped || SameRect(r.clipRect, item.clipRect)) && r.textureId == id &&
                    r.textureVersion == version && r.tint.r == look.tint.r &&
                    r.tint.g == look.tint.g && r.tint.b == look.tint.b && r.tint.a == look.tint.a &&
                    r.outline == outline && r.fontGeneration == generation &&
                    r.glyphs == item.glyphs && SameBytes(r.vertices, item.vertices) &&
                    SameBytes(r.indices, item.indices);
  if (same) {
    if (r.sameFrames < SdlRenderer::kSteadyFrames) ++r.sameFrames;
    return true;
  }
  r.kind = item.kind;
  r.clipped = item.clipped;
  r.clipRect = item.clipRect;
  r.textureId = id;
  r.textureVersion = version;
  r.knownTexture = known;
  r.tint = look.tint;
  r.outline = outline;
  r.fontGeneration = generation;
  r.vertices = item.vertices;
  r.indices = item.indices;
  r.glyphs = item.glyphs;
  r.sameFrames = 0;
  r.boxed = false;
  return false;
}

// Whether every item draws what the list before drew (the records then hold this list).
template <class DrawsInto>
bool FollowAll(std::vector<SdlItemRecord>& records, const std::vector<DrawItem>& items,
               int64_t fontGeneration, const DrawsInto& drawsInto) {
  bool same = records.size() == items.size();
  records.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    same = Follow(records[i], items[i], fontGeneration, drawsInto) && same;
  }
  return same;
}

SdlViewKey KeyOf(const ViewMapping& map, const CameraView& view, float tw, float th) {
  const Color32 bg = view.backgroundColor;
  const auto clear = static_cast<float>(
      view.camera != nullptr ? static_cast<int32_t>(view.camera->clearFlags) : 0);
  return {map.origin.x,
          map.origin.y,
          map.origin.z,
          map.right.x,
          map.right.y,
          map.right.z,
          map.up.x,
          map.up.y,
          map.up.z,
          map.scaleX,
          map.scaleY,
          map.offsetX,
          map.offsetY,
          map.targetHeight,
          map.viewport.x,
          map.viewport.y,
          map.viewport.width,
          map.viewport.height,
          map.drawable ? 1.0f : 0.0f,
          tw,
          th,
          static_cast<float>((bg.r << 16) | (bg.g << 8) | bg.b),
          static_cast<float>(bg.a),
          clear};
}

bool SameKey(const SdlViewKey& a, const SdlViewKey& b) {
  return std::memcmp(a.data(), b.data(), sizeof(SdlViewKey)) == 0;
}

// Whether two keys differ at most in the camera's place (the first three values).
bool SameButPlace(const SdlViewKey& a, const SdlViewKey& b) {
  return std::memcmp(a.data() + 3, b.data() + 3, sizeof(float) * (a.size() - 3)) == 0;
}

// Whether two keys differ at most in the camera's place and scale (values 9 and 10): the same
// axes, viewport, background and target.
bool SameButZoom(const SdlViewKey& a, const SdlViewKey& b) {
  return std::memcmp(a.data() + 3, b.data() + 3, sizeof(float) * 6) == 0 &&
         std::memcmp(a.data() + 11, b.data() + 11, sizeof(float) * (a.size() - 11)) == 0;
}

int32_t CameraIdOf(const CameraView& view) {
  return view.camera != nullptr ? view.camera->GetInstanceID() : 0;
}

bool Clears(const CameraView& view) {
  return view.camera == nullptr || view.camera->clearFlags == CameraClearFlags::SolidColor ||
         view.camera->clearFlags == CameraClearFlags::Skybox;
}

// Two triangles that share a diagonal and make an axis-aligned rectangle of one colour, with
// the texture laid straight on it.
bool RectOf(const std::vector<SDL_Vertex>& vertices, const std::vector<SdlVertexSlot>& slots,
            const int* a, const int* b, bool text, RectCopy& out) {
  int corners[4];
  int count = 0;
  for (const int* tri : {a, b}) {
    for (int k = 0; k < 3; ++k) {
      const int v = tri[k];
      if (std::find(corners, corners + count, v) != corners + count) continue;
      if (count == 4) return false;
      corners[count++] = v;
    }
  }
  if (count != 4) return false;
  const SdlVertexSlot slot = slots[static_cast<std::size_t>(corners[0])];
  float minX = kFarPixels;
  float maxX = -kFarPixels;
  float minY = kFarPixels;
  float maxY = -kFarPixels;
  for (int v : corners) {
    const SDL_Vertex& p = vertices[static_cast<std::size_t>(v)];
    const SdlVertexSlot other = slots[static_cast<std::size_t>(v)];
    if (other.texture != slot.texture || !other.draws) return false;
    const SDL_Color& c = vertices[static_cast<std::size_t>(corners[0])].color;
    if (p.color.r != c.r || p.color.g != c.g || p.color.b != c.b || p.color.a != c.a) return false;
    minX = std::min(minX, p.position.x);
    maxX = std::max(maxX, p.position.x);
    minY = std::min(minY, p.position.y);
    maxY = std::max(maxY, p.position.y);
  }
  constexpr float kEps = 0.01f;
  auto near = [](float x, float y) { return std::abs(x - y) <= kEps; };
  // Each corner once; the texture coordinate follows x alone and y alone.
  const SDL_Vertex* at[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
  for (int v : corners) {
    const SDL_Vertex& p = vertices[static_cast<std::size_t>(v)];
    const int cx = near(p.position.x, minX) ? 0 : near(p.position.x, maxX) ? 1 : -1;
    const int cy = near(p.position.y, minY) ? 0 : near(p.position.y, maxY) ? 1 : -1;
    if (cx < 0 || cy < 0 || at[cx][cy] != nullptr) return false;
    at[cx][cy] = &p;
  }
  if (!near(at[0][0]->tex_coord.x, at[0][1]->tex_coord.x) ||
      !near(at[1][0]->tex_coord.x, at[1][1]->tex_coord.x) ||
      !near(at[0][0]->tex_coord.y, at[1][0]->tex_coord.y) ||
      !near(at[0][1]->tex_coord.y, at[1][1]->tex_coord.y)) {
    return false;
  }
  // The shared edge is a diagonal (else the triangles overlap and leave half uncovered).
  int shared[2];
  int ns = 0;
  for (int k = 0; k < 3; ++k) {
    if (std::find(b, b + 3, a[k]) != b + 3 && ns < 2) shared[ns++] = a[k];
  }
  if (ns != 2) return false;
  const SDL_Vertex& s0 = vertices[static_cast<std::size_t>(shared[0])];
  const SDL_Vertex& s1 = vertices[static_cast<std::size_t>(shared[1])];
  if (near(s0.position.x, s1.position.x) || near(s0.position.y, s1.position.y)) return false;

  const float u0 = at[0][0]->tex_coord.x;  // left
  const float u1 = at[1][0]->tex_coord.x;  // right
  const float t0 = at[0][0]->tex_coord.y;  // top
  const float t1 = at[0][1]->tex_coord.y;  // bottom
  const auto inUnit = [](float x) { return x >= -kEps && x <= 1.0f + kEps; };
  if (!inUnit(u0) || !inUnit(u1) || !inUnit(t0) || !inUnit(t1)) return false;  // tiling
  out.dst = {std::round(minX), std::round(minY), std::round(maxX) - std::round(minX),
             std::round(maxY) - std::round(minY)};
  out.color = at[0][0]->color;
  out.texture = slot.texture;
  out.flip = (u0 > u1 ? SDL_FLIP_HORIZONTAL : 0) | (t0 > t1 ? SDL_FLIP_VERTICAL : 0);
  if (slot.texture == nullptr) return true;
  int tw = 0;
  int th = 0;
  SDL_QueryTexture(slot.texture, nullptr, nullptr, &tw, &th);
  const float sx0 = std::round(std::min(u0, u1) * static_cast<float>(tw));
  const float sx1 = std::round(std::max(u0, u1) * static_cast<float>(tw));
  const float sy0 = std::round(std::min(t0, t1) * static_cast<float>(th));
  const float sy1 = std::round(std::max(t0, t1) * static_cast<float>(th));
  out.src = {static_cast<int>(sx0), static_cast<int>(sy0), static_cast<int>(sx1 - sx0),
             static_cast<int>(sy1 - sy0)};
  if (out.src.w <= 0 || out.src.h <= 0) return false;
  // A glyph is drawn at its own size when the cell is within a couple of pixels of it: no
  // blurring, and the fast unscaled copy.
  if (text && std::abs(out.dst.w - static_cast<float>(out.src.w)) <= 2.0f &&
      std::abs(out.dst.h - static_cast<float>(out.src.h)) <= 2.0f) {
    out.dst.w = static_cast<float>(out.src.w);
    out.dst.h = static_cast<float>(out.src.h);
  }
  return true;
}

bool DrawRect(SDL_Renderer* renderer, const RectCopy& r) {
  if (r.dst.w <= 0.0f || r.dst.h <= 0.0f) return false;
  const SDL_Color& c = r.color;
  if (r.texture == nullptr) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &r.dst);
  } else {
    SDL_SetTextureColorMod(r.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(r.texture, c.a);
    if (r.flip == 0) {
      SDL_RenderCopyF(renderer, r.texture, &r.src, &r.dst);
    } else {
      SDL_RenderCopyExF(renderer, r.texture, &r.src, &r.dst, 0.0, nullptr,
                        static_cast<SDL_RendererFlip>(r.flip));
    }
  }
  return true;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts)
    : renderer_(renderer),
      fonts_(std::move(fonts)),
      scratch_(std::make_unique<Scratch>()),
      kept_(std::make_unique<Kept>()) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The software renderer draws into the window's own pixels, which stay as they are between
  // presents; a driver that swaps buffers leaves the next one undefined.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr) {
    keepsShownFrame_ = std::string_view(info.name) == "software";
  }
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, layer] : kept_->layers) {
    if (layer.texture != nullptr) SDL_DestroyTexture(layer.texture);
    if (layer.pan != nullptr) SDL_DestroyTexture(layer.pan);
    if (layer.panSpare != nullptr) SDL_DestroyTexture(layer.panSpare);
    if (layer.zoom != nullptr) SDL_DestroyTexture(layer.zoom);
    if (layer.zoomSpare != nullptr) SDL_DestroyTexture(layer.zoomSpare);
  }
  for (auto& [id, entry] : textures_) Forget(entry);
  for (auto& [key, entry] : outlines_) Forget(entry);
  if (fonts_) fonts_->ReleaseTextures();
}

bool SdlRenderer::OutlineKey::operator<(const OutlineKey& other) const {
  return std::tie(textureId, version, area, color) <
         std::tie(other.textureId, other.version, other.area, other.color);
}

void SdlRenderer::TargetSize(float& width, float& height) const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  }
  width = static_cast<float>(std::max(1, w));
  height = static_cast<float>(std::max(1, h));
}

void SdlRenderer::RenderFrame(const FrameView& frame) {
  ++stats_.frames;
  SDL_SetRenderTarget(renderer_, nullptr);
  float w = 0.0f;
  float h = 0.0f;
  TargetSize(w, h);
  // The engine's screen and the window agree but while a resize is on its way.
  const float sw = frame.screenWidth > 0 ? static_cast<float>(frame.screenWidth) : w;
  const float sh = frame.screenHeight > 0 ? static_cast<float>(frame.screenHeight) : h;

  // What changed since the frame before, list by list.
  const int64_t generation = fonts_ ? fonts_->generation() : 0;
  const auto drawsInto = [this](const RenderTexture& texture) { return DrawsInto(texture); };
  const std::array<float, 4> sizes{w, h, sw, sh};
  bool same = keepsUnchanged_ && !redrawAll_ &&
              std::memcmp(sizes.data(), kept_->sizes.data(), sizeof(sizes)) == 0;
  kept_->sizes = sizes;
  redrawAll_ = false;
  for (auto& [id, layer] : kept_->layers) layer.seen = false;
  std::vector<Layer*> layers;
  layers.reserve(frame.cameras.size());
  for (const CameraView& view : frame.cameras) {
    Layer& layer = kept_->layers[CameraIdOf(view)];
    if (layer.seen) {  // one camera twice: drawn in full the second time
      layers.push_back(nullptr);
      same = false;
      continue;
    }
    layer.seen = true;
    layers.push_back(keepsUnchanged_ ? &layer : nullptr);
    if (!keepsUnchanged_) {  // what the textures hold is not followed while off
      layer.kept.clear();
      layer.panKept.clear();
      layer.zoomKept.clear();
    }
    same = FollowAll(layer.records, view.items, generation, drawsInto) && same;
    const SdlViewKey key = KeyOf(Mapping::ForCamera(view, w, h, sw, sh), view, w, h);
    if (layer.keySameFrames >= 0 && SameKey(key, layer.key)) {
      if (layer.keySameFrames < kSteadyFrames) ++layer.keySameFrames;
      layer.panFrames = 0;
      layer.zoomFrames = 0;
    } else {
      const bool panned = layer.keySameFrames >= 0 && SameButPlace(key, layer.key);
      const bool zoomed = layer.keySameFrames >= 0 && !panned && SameButZoom(key, layer.key);
      layer.panFrames = panned ? std::min(layer.panFrames + 1, kSteadyFrames) : 0;
      layer.zoomFrames = zoomed ? std::min(layer.zoomFrames + 1, kSteadyFrames) : 0;
      layer.key = key;
      layer.keySameFrames = 0;
      same = false;
    }
  }
  for (auto it = kept_->layers.begin(); it != kept_->layers.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
    if (it->second.pan != nullptr) SDL_DestroyTexture(it->second.pan);
    if (it->second.panSpare != nullptr) SDL_DestroyTexture(it->second.panSpare);
    if (it->second.zoom != nullptr) SDL_DestroyTexture(it->second.zoom);
    if (it->second.zoomSpare != nullptr) SDL_DestroyTexture(it->second.zoomSpare);
    it = kept_->layers.erase(it);
    same = false;  // a camera went
  }
  same = FollowAll(kept_->overlay, frame.overlay, generation, drawsInto) && same;
  if (same && keepsShownFrame_) {
    // The frame shown is this one.
    ++stats_.framesUnchanged;
    unchanged_ = true;
    SweepTextures();
    return;
  }
  unchanged_ = false;

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (std::size_t i = 0; i < frame.cameras.size(); ++i) {
    DrawView(frame.cameras[i], w, h, sw, sh, layers[i]);
  }
  const Mapping overlay = Mapping::ForOverlay(w, h, sw, sh);
  const SDL_Rect all{0, 0, ToInt(w), ToInt(h)};
  for (const DrawItem& item : frame.overlay) DrawOne(item, overlay, all);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SweepTextures();
}

void SdlRenderer::RenderCamera(const CameraView& view, RenderTexture* target) {
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_Texture* texture = target != nullptr ? TargetFor(*target) : nullptr;
  if (target != nullptr && texture == nullptr) return;
  SDL_SetRenderTarget(renderer_, texture);
  float w = 0.0f;
  float h = 0.0f;
  TargetSize(w, h);
  float sw = w;
  float sh = h;
  if (target == nullptr && Engine::HasCurrent()) {
    sw = static_cast<float>(std::max(1, Screen::width()));
    sh = static_cast<float>(std::max(1, Screen::height()));
  }
  if (target != nullptr) {
    // A camera that renders into a texture each frame (a preview) mostly sees what it saw the
    // frame before. Its picture is kept when it would be drawn the same, over a viewport it
    // clears, into pixels nothing drew into since: the texture then counts as unchanged too.
    SdlTargetPicture& picture = kept_->pictures[target->GetInstanceID()];
    const int64_t generation = fonts_ ? fonts_->generation() : 0;
    const auto drawsInto = [this](const RenderTexture& t) { return DrawsInto(t); };
    const SdlViewKey key = KeyOf(Mapping::ForCamera(view, w, h, sw, sh), view, w, h);
    bool same = keepsUnchanged_ && Clears(view) && picture.draws != 0 &&
                picture.draws == DrawsInto(*target) && picture.cameraId == CameraIdOf(view) &&
                SameKey(picture.key, key);
    same = FollowAll(picture.records, view.items, generation, drawsInto) && same;
    if (same) {
      ++stats_.targetRendersKept;
      SDL_SetRenderTarget(renderer_, previous);
      return;
    }
    picture.cameraId = CameraIdOf(view);
    picture.key = key;
    DrawView(view, w, h, sw, sh);
    picture.draws = Drew(*target);
  } else {
    DrawView(view, w, h, sw, sh);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, previous);
  if (texture == nullptr) redrawAll_ = true;  // drawn over the screen's frame
}

void SdlRenderer::Blit(Texture* source, RenderTexture* target, Material* material) {
  if (source == nullptr) return;
  SDL_Texture* from = TextureFor(Ref<Texture>(source));
  if (from == nullptr) return;
  SDL_Texture* to = target != nullptr ? TargetFor(*target) : nullptr;
  // SDL cannot draw a texture into itself.
  if ((target != nullptr && to == nullptr) || from == to) return;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, to);
  const Color32 tint =
      material != nullptr ? Color32(material->color()) : Color32(255, 255, 255, 255);
  SDL_SetTextureColorMod(from, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(from, tint.a);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, from, nullptr, nullptr);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(from, 255, 255, 255);
  SDL_SetTextureAlphaMod(from, 255);
  SDL_SetRenderTarget(renderer_, previous);
  if (to == nullptr) {
    redrawAll_ = true;  // drawn over the screen's frame
  } else {
    Drew(*target);
  }
}

void SdlRenderer::ClearViewport(const CameraView& view, const SDL_Rect& viewport, bool opaque) {
  const Color32 bg = view.backgroundColor;
  SDL_RenderSetClipRect(renderer_, &viewport);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, opaque ? 255 : bg.a);
  SDL_RenderFillRect(renderer_, &viewport);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawView(const CameraView& view, float tw, float th, float sw, float sh,
                           Layer* layer) {
  const Mapping map = Mapping::ForCamera(view, tw, th, sw, sh);
  const SDL_Rect all{0, 0, ToInt(tw), ToInt(th)};
  const SDL_Rect wanted{ToInt(map.viewport.x), ToInt(map.viewport.y), ToInt(map.viewport.width),
                        ToInt(map.viewport.height)};
  SDL_Rect viewport;
  if (!Intersect(all, wanted, viewport)) return;
  // The screen shows no alpha; a render texture keeps the colour's.
  const bool screen = SDL_GetRenderTarget(renderer_) == nullptr;
  const KeptSet* held = nullptr;
  if (layer != nullptr && screen && map.drawable && Clears(view)) {
    held = DrawLayer(view, map, viewport, *layer);
  }
  if (held == nullptr && Clears(view)) ClearViewport(view, viewport, screen);
  if (!map.drawable) return;
  static const KeptSet kNone;
  DrawItems(view, held != nullptr ? *held : kNone, false, map, viewport);
}

void SdlRenderer::DrawItems(const CameraView& view, const KeptSet& set, bool held,
                            const Mapping& map, const SDL_Rect& viewport) {
  const std::size_t to = held ? std::min(set.size(), view.items.size()) : view.items.size();
  for (std::size_t i = 0; i < to; ++i) {
    if ((i < set.size() && set[i] != 0) == held) DrawOne(view.items[i], map, viewport);
  }
}

namespace {

// A changing item with more vertices than this ends a kept set (its box is found each frame).
constexpr std::size_t kMostBoxedVertices = 4096;

bool Steady(const SdlItemRecord& r) {
  return r.sameFrames >= SdlRenderer::kSteadyFrames && r.knownTexture && r.glyphs.empty();
}

// Pixels, left top inclusive, right bottom exclusive.
struct PixelBox {
  float x0 = kFarPixels;
  float y0 = kFarPixels;
  float x1 = -kFarPixels;
  float y1 = -kFarPixels;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  bool Meets(const PixelBox& o) const {
    return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  void Add(const PixelBox& o) {
    if (o.Empty()) return;
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
  }
};

// Where the record's pixels can lie in the viewport: its world box mapped, one pixel more all
// round (rasterising touches only pixels whose middle it covers).
PixelBox BoxOf(SdlItemRecord& r, const ViewMapping& map, const SDL_Rect& viewport) {
  if (!r.boxed) {
    r.low = Vector3(kFarPixels, kFarPixels, kFarPixels);
    r.high = Vector3(-kFarPixels, -kFarPixels, -kFarPixels);
    for (const DrawVertex& v : r.vertices) {
      r.low = Vector3(std::min(r.low.x, v.position.x), std::min(r.low.y, v.position.y),
                      std::min(r.low.z, v.position.z));
      r.high = Vector3(std::max(r.high.x, v.position.x), std::max(r.high.y, v.position.y),
                       std::max(r.high.z, v.position.z));
    }
    r.boxed = true;
  }
  PixelBox box;
  if (r.vertices.empty()) return box;
  for (int k = 0; k < 8; ++k) {
    const Vector3 c((k & 1) != 0 ? r.high.x : r.low.x, (k & 2) != 0 ? r.high.y : r.low.y,
                    (k & 4) != 0 ? r.high.z : r.low.z);
    const float x = map.ToX(c);
    const float y = map.ToY(c);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      // Nowhere sensible: as if over the whole viewport.
      return PixelBox{static_cast<float>(viewport.x), static_cast<float>(viewport.y),
                      static_cast<float>(viewport.x + viewport.w),
                      static_cast<float>(viewport.y + viewport.h)};
    }
    box.x0 = std::min(box.x0, x);
    box.y0 = std::min(box.y0, y);
    box.x1 = std::max(box.x1, x);
    box.y1 = std::max(box.y1, y);
  }
  box.x0 = std::max(std::floor(box.x0) - 1.0f, static_cast<float>(viewport.x));
  box.y0 = std::max(std::floor(box.y0) - 1.0f, static_cast<float>(viewport.y));
  box.x1 = std::min(std::ceil(box.x1) + 1.0f, static_cast<float>(viewport.x + viewport.w));
  box.y1 = std::min(std::ceil(box.y1) + 1.0f, static_cast<float>(viewport.y + viewport.h));
  return box;
}

}  // namespace

SdlRenderer::KeptSet SdlRenderer::SteadySet(const Mapping& map, const SDL_Rect& viewport,
                                            Layer& layer) const {
  KeptSet set;
  std::size_t length = 0;  // up to the last kept item
  PixelBox changing;       // where the changing items before lie
  bool anyChanging = false;
  for (SdlItemRecord& r : layer.records) {
    if (Steady(r)) {
      // An outline reaches past the vertices.
      if (anyChanging && (r.outline != 0 || changing.Meets(BoxOf(r, map, viewport)))) break;
      set.push_back(1);
      length = set.size();
    } else {
      if (r.outline != 0 || r.vertices.size() > kMostBoxedVertices) break;
      changing.Add(BoxOf(r, map, viewport));
      anyChanging = true;
      set.push_back(0);
    }
  }
  set.resize(length);
  return set;
}

bool SdlRenderer::Holds(const KeptSet& set, const Mapping& map, const SDL_Rect& viewport,
                        Layer& layer) const {
  if (set.empty() || set.size() > layer.records.size()) return false;
  PixelBox changing;
  bool anyChanging = false;
  for (std::size_t i = 0; i < set.size(); ++i) {
    SdlItemRecord& r = layer.records[i];
    if (set[i] != 0) {
      if (!Steady(r)) return false;
      if (anyChanging && (r.outline != 0 || changing.Meets(BoxOf(r, map, viewport)))) {
        return false;
      }
    } else {
      if (r.outline != 0 || r.vertices.size() > kMostBoxedVertices) return false;
      changing.Add(BoxOf(r, map, viewport));
      anyChanging = true;
    }
  }
  return true;
}

const SdlRenderer::KeptSet* SdlRenderer::DrawLayer(const CameraView& view, const Mapping& map,
                                                   const SDL_Rect& viewport, Layer& layer) {
  // The items that stayed the same for kSteadyFrames, under a camera that did not move since
  // the frame before (while it moves, each frame would draw the texture anew).
  const KeptSet steadyItems = SteadySet(map, viewport, layer);
  if (steadyItems != layer.panKept) layer.panKept.clear();
  // A zoom's texture serves only the zoom it was drawn in, while none of its items changed.
  if (layer.zoomFrames == 0 ||
      (!layer.zoomKept.empty() && !Holds(layer.zoomKept, map, viewport, layer))) {
    layer.zoomKept.clear();
  }
  const bool still = layer.keySameFrames >= 1 && !steadyItems.empty();
  // One of them changed, or the camera moved. As it starts to zoom, what the still texture
  // holds may be the zoom's first source.
  KeptSet stillHeld;
  if (!still || steadyItems != layer.kept) {
    if (!still && layer.zoomFrames > 0 && Holds(layer.kept, map, viewport, layer)) {
      stillHeld = std::move(layer.kept);
    }
    layer.kept.clear();
  }
  if (!still) {
    if (steadyItems.empty()) return nullptr;
    if (layer.zoomFrames > 0) {
      return DrawZoomed(view, map, viewport, layer, steadyItems, stillHeld);
    }
    return DrawPanned(view, map, viewport, layer, steadyItems);
  }
  if (layer.kept.empty()) {
    // Drawn into the texture as onto the screen: the background, then the items in order.
    const SDL_Rect& target = viewport;
    int tw = 0;
    int th = 0;
    SDL_GetRendererOutputSize(renderer_, &tw, &th);
    if (layer.texture == nullptr || layer.width != tw || layer.height != th) {
      if (layer.texture != nullptr) SDL_DestroyTexture(layer.texture);
      layer.texture =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
      layer.width = tw;
      layer.height = th;
      if (layer.texture == nullptr) return nullptr;
    }
    if (SDL_SetRenderTarget(renderer_, layer.texture) != 0) return nullptr;
    ClearViewport(view, target, true);
    DrawItems(view, steadyItems, true, map, target);
    SDL_SetRenderTarget(renderer_, nullptr);
    layer.kept = steadyItems;
    layer.keptKey = layer.key;
    layer.keptMap = map;
    ++stats_.layerDraws;
  }
  SDL_RenderSetClipRect(renderer_, &viewport);
  SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(layer.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(layer.texture, 255);
  SDL_RenderCopy(renderer_, layer.texture, &viewport, &viewport);
  ++stats_.layerCopies;
  return &layer.kept;
}

namespace {

SDL_Texture* TargetTexture(SDL_Renderer* renderer, SDL_Texture* texture, int32_t w, int32_t h) {
  if (texture != nullptr) {
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (tw == w && th == h) return texture;
    SDL_DestroyTexture(texture);
  }
  return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
}

// The mapping that puts the viewport's top left at (x, y) of a texture.
ViewMapping PlacedAt(const ViewMapping& map, const SDL_Rect& viewport, int32_t x, int32_t y) {
  ViewMapping placed = map;
  placed.offsetX += static_cast<float>(x - viewport.x);
  placed.targetHeight += static_cast<float>(y - viewport.y);
  return placed;
}

}  // namespace

const SdlRenderer::KeptSet* SdlRenderer::DrawPanned(const CameraView& view, const Mapping& map,
                                                    const SDL_Rect& viewport, Layer& layer,
                                                    const KeptSet& steady) {
  // A camera that moves for a frame or two (a jump) is drawn in full; one that keeps moving
  // pans over a texture drawn once. Only its place may change: a zoom or a new viewport draws
  // in full until the camera stops.
  if (layer.panFrames == 0) return nullptr;
  const bool fits = layer.panKept == steady && SameButPlace(layer.panKey, layer.key);
  if (!fits) layer.panKept.clear();  // drawn at another scale, viewport or background
  if (!fits && layer.panFrames < 2) return nullptr;
  const int32_t margin = kPanMargin;
  const int32_t w = viewport.w + 2 * margin;
  const int32_t h = viewport.h + 2 * margin;
  // The content's shift since the texture's mapping, snapped to whole pixels.
  int32_t sx = 0;
  int32_t sy = 0;
  if (fits) {
    const Vector3 moved = map.origin - layer.panMap.origin;
    const float px = Vector3::Dot(moved, map.right) * map.scaleX;
    const float py = Vector3::Dot(moved, map.up) * map.scaleY;
    if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > kFarPixels ||
        std::abs(py) > kFarPixels) {
      layer.panKept.clear();
    } else {
      sx = static_cast<int32_t>(std::lround(px));
      sy = static_cast<int32_t>(std::lround(py));
    }
  }
  // Where the viewport lies in the texture now.
  int32_t x = layer.panX + sx;
  int32_t y = layer.panY - sy;
  const auto inside = [&](int32_t ax, int32_t ay) {
    return ax >= 0 && ay >= 0 && ax + viewport.w <= w && ay + viewport.h <= h;
  };
  if (layer.panKept.empty() || !inside(x, y) || layer.panWidth != w || layer.panHeight != h) {
    SDL_Texture* target = TargetTexture(renderer_, layer.panSpare, w, h);
    layer.panSpare = nullptr;
    if (target == nullptr) return nullptr;
    const SDL_Rect all{0, 0, w, h};
    // What the texture already holds moves with the view back to the middle; the rest (all of
    // it for a new texture) is drawn.
    const bool keeps = !layer.panKept.empty() && layer.panWidth == w && layer.panHeight == h &&
                       layer.pan != nullptr;
    const int32_t dx = margin - x;
    const int32_t dy = margin - y;
    if (SDL_SetRenderTarget(renderer_, target) != 0) {
      SDL_DestroyTexture(target);
      return nullptr;
    }
    ClearViewport(view, all, true);
    const Mapping placed = keeps
                               ? PlacedAt(layer.panMap, viewport, layer.panX + dx, layer.panY + dy)
                               : PlacedAt(map, viewport, margin, margin);
    SDL_Rect held{dx, dy, w, h};
    SDL_Rect kept{};
    if (keeps && Intersect(all, held, kept)) {
      SDL_Rect from{kept.x - dx, kept.y - dy, kept.w, kept.h};
      SDL_RenderSetClipRect(renderer_, &all);
      SDL_SetTextureBlendMode(layer.pan, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(layer.pan, 255, 255, 255);
      SDL_SetTextureAlphaMod(layer.pan, 255);
      SDL_RenderCopy(renderer_, layer.pan, &from, &kept);
      // The bands it left: full-width above or below, the side strip beside what it kept.
      const SDL_Rect bands[2] = {
          kept.y > 0 ? SDL_Rect{0, 0, w, kept.y} : SDL_Rect{0, kept.y + kept.h, w, h - kept.h},
          kept.x > 0 ? SDL_Rect{0, kept.y, kept.x, kept.h}
                     : SDL_Rect{kept.x + kept.w, kept.y, w - kept.w, kept.h}};
      for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) DrawItems(view, steady, true, placed, band);
      }
    } else {
      DrawItems(view, steady, true, placed, all);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    if (keeps) {
      layer.panX += dx;
      layer.panY += dy;
    } else {
      layer.panMap = map;
      layer.panKey = layer.key;
      layer.panX = margin;
      layer.panY = margin;
      sx = 0;
      sy = 0;
    }
    layer.panSpare = layer.pan;
    layer.pan = target;
    layer.panWidth = w;
    layer.panHeight = h;
    layer.panKept = steady;
    x = layer.panX + sx;
    y = layer.panY - sy;
    ++stats_.layerDraws;
  }
  SDL_RenderSetClipRect(renderer_, &viewport);
  SDL_SetTextureBlendMode(layer.pan, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(layer.pan, 255, 255, 255);
  SDL_SetTextureAlphaMod(layer.pan, 255);
  const SDL_Rect from{x, y, viewport.w, viewport.h};
  SDL_RenderCopy(renderer_, layer.pan, &from, &viewport);
  ++stats_.panCopies;
  layer.panShownX = x;
  layer.panShownY = y;
  layer.panShownFrame = stats_.frames;
  layer.panShownMap = layer.panMap;
  layer.panShownMap.origin =
      layer.panMap.origin +
      layer.panMap.right * (static_cast<float>(x - layer.panX) / layer.panMap.scaleX) +
      layer.panMap.up * (static_cast<float>(layer.panY - y) / layer.panMap.scaleY);
  return &layer.panKept;
}

namespace {

// Copies `from` of the texture over `to` of the target, replacing what is there.
void CopyOver(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from,
              const SDL_Rect& to) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderCopy(renderer, texture, &from, &to);
}

// Where the viewport of a frame drawn by `was` lies in a frame drawn by `now` (the same axes
// and viewport), in whole pixels; false when that is nowhere sensible.
bool ViewportNow(const ViewMapping& was, const ViewMapping& now, const SDL_Rect& viewport,
                 SDL_Rect& out) {
  const float kx = now.scaleX / was.scaleX;
  const float ky = now.scaleY / was.scaleY;
  const Vector3 moved = was.origin - now.origin;
  const float bx = Vector3::Dot(moved, now.right) * now.scaleX;
  const float by = Vector3::Dot(moved, now.up) * now.scaleY;
  // x = offsetX + (x' - offsetX) kx + bx; y (down from the top) likewise about the viewport's
  // middle row, the world's up being the target's down.
  const float cy = now.targetHeight - now.offsetY;
  const auto toX = [&](float x) { return now.offsetX + (x - now.offsetX) * kx + bx; };
  const auto toY = [&](float y) { return cy + (y - cy) * ky - by; };
  const float x0 = toX(static_cast<float>(viewport.x));
  const float x1 = toX(static_cast<float>(viewport.x + viewport.w));
  const float y0 = toY(static_cast<float>(viewport.y));
  const float y1 = toY(static_cast<float>(viewport.y + viewport.h));
  for (const float v : {x0, x1, y0, y1}) {
    if (!std::isfinite(v) || std::abs(v) > kFarPixels) return false;
  }
  const auto left = static_cast<int32_t>(std::lround(x0));
  const auto top = static_cast<int32_t>(std::lround(y0));
  out = SDL_Rect{left, top, static_cast<int32_t>(std::lround(x1)) - left,
                 static_cast<int32_t>(std::lround(y1)) - top};
  return out.w > 0 && out.h > 0;
}

}  // namespace

const SdlRenderer::KeptSet* SdlRenderer::DrawZoomed(const CameraView& view, const Mapping& map,
                                                    const SDL_Rect& viewport, Layer& layer,
                                                    const KeptSet& steady, KeptSet& stillHeld) {
  int tw = 0;
  int th = 0;
  SDL_GetRendererOutputSize(renderer_, &tw, &th);
  const bool fits = !layer.zoomKept.empty() && layer.zoom != nullptr && layer.zoomWidth == tw &&
                    layer.zoomHeight == th && SameButZoom(layer.zoomKey, layer.key);
  if (!fits) {
    layer.zoomKept.clear();
    // The zoom's first frame: the still texture, as the frame before showed it, is the source.
    if (!stillHeld.empty() && layer.texture != nullptr && layer.width == tw && layer.height == th &&
        SameButZoom(layer.keptKey, layer.key)) {
      // The zoom's old texture (if any) takes the still one's place, to be drawn again there.
      std::swap(layer.zoom, layer.texture);
      layer.width = layer.texture != nullptr ? layer.zoomWidth : 0;
      layer.height = layer.texture != nullptr ? layer.zoomHeight : 0;
      layer.zoomWidth = tw;
      layer.zoomHeight = th;
      layer.zoomMap = layer.keptMap;
      layer.zoomKey = layer.keptKey;
      layer.zoomKept = std::move(stillHeld);
    } else if (layer.pan != nullptr && layer.panKept == steady &&
               layer.panShownFrame == stats_.frames - 1 && SameButZoom(layer.panKey, layer.key)) {
      // The zoom's first frame right after a pan: what the pan showed last is the source.
      SDL_Texture* target = TargetTexture(renderer_, layer.zoom, tw, th);
      layer.zoom = target;
      if (target == nullptr || SDL_SetRenderTarget(renderer_, target) != 0) return nullptr;
      SDL_RenderSetClipRect(renderer_, &viewport);
      CopyOver(renderer_, layer.pan,
               SDL_Rect{layer.panShownX, layer.panShownY, viewport.w, viewport.h}, viewport);
      SDL_SetRenderTarget(renderer_, nullptr);
      layer.zoomWidth = tw;
      layer.zoomHeight = th;
      layer.zoomMap = layer.panShownMap;
      layer.zoomKey = layer.panKey;
      layer.zoomKept = steady;
    }
  }
  if (layer.zoomKept.empty()) {
    // No source (one of its items changed): the steady items drawn in full, into the texture
    // the next frames scale. Drawn as the source before it showed them where that showed all
    // this frame shows and more: drawn as now, zooming back out would draw the uncovered bands
    // each frame, which costs a whole pass over the underground's triangles for each band.
    SDL_Rect was{};
    const bool wider = layer.zoomFrames > 1 && layer.zoom != nullptr && layer.zoomWidth == tw &&
                       layer.zoomHeight == th && SameButZoom(layer.zoomKey, layer.key) &&
                       ViewportNow(layer.zoomMap, map, viewport, was) && was.x <= viewport.x &&
                       was.y <= viewport.y && was.x + was.w >= viewport.x + viewport.w &&
                       was.y + was.h >= viewport.y + viewport.h;
    SDL_Texture* target = TargetTexture(renderer_, layer.zoom, tw, th);
    layer.zoom = target;
    if (target == nullptr || SDL_SetRenderTarget(renderer_, target) != 0) return nullptr;
    layer.zoomWidth = tw;
    layer.zoomHeight = th;
    ClearViewport(view, viewport, true);
    DrawItems(view, steady, true, wider ? layer.zoomMap : map, viewport);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!wider) {
      layer.zoomMap = map;
      layer.zoomKey = layer.key;
    }
    layer.zoomKept = steady;
    ++stats_.layerDraws;
    if (!wider) {
      SDL_RenderSetClipRect(renderer_, &viewport);
      CopyOver(renderer_, layer.zoom, viewport, viewport);
      return &layer.zoomKept;
    }
  }
  SDL_Rect now{};
  if (!ViewportNow(layer.zoomMap, map, viewport, now)) {
    layer.zoomKept.clear();
    return nullptr;
  }
  SDL_Rect covered{};
  const bool overlaps = Intersect(viewport, now, covered);
  const double share = overlaps ? static_cast<double>(covered.w) * covered.h /
                                      (static_cast<double>(viewport.w) * viewport.h)
                                : 0.0;
  // Zoomed out far from the source, this frame becomes the next one's source: drawn into the
  // spare texture, then shown from it.
  const bool replace = share < kZoomKeptShare;
  SDL_Texture* target = nullptr;
  if (replace) {
    target = TargetTexture(renderer_, layer.zoomSpare, tw, th);
    layer.zoomSpare = target;
    if (target == nullptr || SDL_SetRenderTarget(renderer_, target) != 0) return nullptr;
  }
  const KeptSet& held = layer.zoomKept;
  SDL_RenderSetClipRect(renderer_, &viewport);
  if (!overlaps || covered.w != viewport.w || covered.h != viewport.h) {
    ClearViewport(view, viewport, true);
  }
  if (overlaps) {
    SDL_RenderSetClipRect(renderer_, &viewport);
    CopyOver(renderer_, layer.zoom, viewport, now);
    // What the scaled texture leaves: full-width bands above and below, side strips beside it.
    const int32_t right = viewport.x + viewport.w;
    const int32_t bottom = viewport.y + viewport.h;
    const SDL_Rect bands[4] = {
        {viewport.x, viewport.y, viewport.w, covered.y - viewport.y},
        {viewport.x, covered.y + covered.h, viewport.w, bottom - (covered.y + covered.h)},
        {viewport.x, covered.y, covered.x - viewport.x, covered.h},
        {covered.x + covered.w, covered.y, right - (covered.x + covered.w), covered.h}};
    for (const SDL_Rect& band : bands) {
      if (band.w > 0 && band.h > 0) DrawItems(view, held, true, map, band);
    }
  } else {
    DrawItems(view, held, true, map, viewport);
  }
  if (replace) {
    SDL_SetRenderTarget(renderer_, nullptr);
    std::swap(layer.zoom, layer.zoomSpare);
    layer.zoomMap = map;
    layer.zoomKey = layer.key;
    SDL_RenderSetClipRect(renderer_, &viewport);
    CopyOver(renderer_, layer.zoom, viewport, viewport);
    ++stats_.layerDraws;
  }
  ++stats_.zoomCopies;
  return &held;
}

void SdlRenderer::DrawOne(const DrawItem& item, const Mapping& map, const SDL_Rect& viewport) {
  if (item.vertices.empty()) return;
  if (!IndicesValid(item.indices, item.vertices.size())) {
    ++stats_.itemsSkipped;
    return;
  }
  SDL_Rect clip = viewport;
  if (item.clipped) {
    const float z = item.vertices.front().position.z;
    const Rect& r = item.clipRect;
    const Vector3 corners[4] = {{r.xMin(), r.yMin(), z},
                                {r.xMax(), r.yMin(), z},
                                {r.xMin(), r.yMax(), z},
                                {r.xMax(), r.yMax(), z}};
    float x0 = kFarPixels;
    float y0 = kFarPixels;
    float x1 = -kFarPixels;
    float y1 = -kFarPixels;
    for (const Vector3& c : corners) {
      const float x = Finite(map.ToX(c));
      const float y = Finite(map.ToY(c));
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
    const SDL_Rect mask{ToInt(x0), ToInt(y0), ToInt(x1) - ToInt(x0), ToInt(y1) - ToInt(y0)};
    if (!Intersect(viewport, mask, clip)) {
      ++stats_.itemsSkipped;
      return;
    }
  }
  SDL_RenderSetClipRect(renderer_, &clip);
  if (!item.glyphs.empty()) {
    DrawText(item, map);
    return;
  }
  DrawOutline(item, map);
  Ref<Texture> texture = item.texture;
  Color32 tint(255, 255, 255, 255);
  if (const Material* m = item.material.get()) {
    if (!texture) texture = m->mainTexture();
    tint = m->color();
  }
  SDL_Texture* sdlTexture = TextureFor(texture);
  const std::size_t n = item.vertices.size();
  scratch_->vertices.resize(n);
  scratch_->slots.assign(n, SdlVertexSlot{sdlTexture, true});
  for (std::size_t i = 0; i < n; ++i) {
    const DrawVertex& v = item.vertices[i];
    SDL_Vertex& out = scratch_->vertices[i];
    out.position = {Finite(map.ToX(v.position)), Finite(map.ToY(v.position))};
    out.color = {Mul(v.color.r, tint.r), Mul(v.color.g, tint.g), Mul(v.color.b, tint.b),
                 Mul(v.color.a, tint.a)};
    // SDL refuses a whole call for one coordinate outside the texture, and a fill's edge points
    // come out a rounding step past it; SDL repeats no texture, so the edge is what is meant.
    out.tex_coord = {std::clamp(Finite(v.uv.x), 0.0f, 1.0f),
                     std::clamp(Finite(1.0f - v.uv.y), 0.0f, 1.0f)};
  }
  Emit(item.indices, false);
}

void SdlRenderer::DrawOutline(const DrawItem& item, const Mapping& map) {
  if (item.kind != DrawKind::Canvas || item.vertices.size() != 4) return;
  const auto settings = SpriteOutlinePass::Of(item.material.get());
  if (!settings) return;
  Ref<Texture> texture = item.texture;
  if (!texture && item.material) texture = item.material->mainTexture();
  auto* t2 = dynamic_cast<Texture2D*>(texture.get());
  if (t2 == nullptr) return;
  // The quad's corners by their texture coordinates: (u0, v0), (u1, v0), (u0, v1).
  float u0 = kFarPixels;
  float u1 = -kFarPixels;
  float v0 = kFarPixels;
  float v1 = -kFarPixels;
  for (const DrawVertex& v : item.vertices) {
    u0 = std::min(u0, Finite(v.uv.x));
    u1 = std::max(u1, Finite(v.uv.x));
    v0 = std::min(v0, Finite(v.uv.y));
    v1 = std::max(v1, Finite(v.uv.y));
  }
  constexpr float kEps = 1e-4f;
  const DrawVertex* at[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
  for (const DrawVertex& v : item.vertices) {
    const int cu = std::abs(v.uv.x - u0) <= kEps ? 0 : std::abs(v.uv.x - u1) <= kEps ? 1 : -1;
    const int cv = std::abs(v.uv.y - v0) <= kEps ? 0 : std::abs(v.uv.y - v1) <= kEps ? 1 : -1;
    if (cu < 0 || cv < 0 || at[cu][cv] != nullptr) return;
    at[cu][cv] = &v;
  }
  const int32_t tw = t2->width();
  const int32_t th = t2->height();
  const auto texel = [](float t, int32_t side) {
    return static_cast<int32_t>(std::lround(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(side)));
  };
  const int32_t ax = texel(u0, tw);
  const int32_t ay = texel(v0, th);
  const int32_t aw = texel(u1, tw) - ax;
  const int32_t ah = texel(v1, th) - ay;
  if (aw <= 0 || ah <= 0) return;
  const int32_t radius =
      SpriteOutlinePass::RadiusTexels(settings->width, settings->spriteSize.x, aw);
  if (radius <= 0) return;

  const Color32 color(settings->color);
  const OutlineKey key{t2->GetInstanceID(),
                       t2->version(),
                       {ax, ay, aw, ah, radius},
                       (static_cast<uint32_t>(color.r) << 24) |
                           (static_cast<uint32_t>(color.g) << 16) |
                           (static_cast<uint32_t>(color.b) << 8) | color.a};
  auto found = outlines_.find(key);
  if (found == outlines_.end()) {
    // A picture per image and setting: a screen that keeps changing them is not let grow the
    // cache without end.
    constexpr std::size_t kMaxOutlines = 64;
    if (outlines_.size() >= kMaxOutlines) {
      for (auto& [k, entry] : outlines_) Forget(entry);
      outlines_.clear();
    }
    const SpriteOutlinePass::Picture picture =
        SpriteOutlinePass::Outline(t2->GetPixels32(), tw, th, ax, ay, aw, ah, radius, color);
    if (picture.pixels.empty()) return;
    Cached entry;
    entry.owner = texture;
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      picture.width, picture.height);
    if (entry.texture == nullptr) return;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, t2->filterMode == FilterMode::Point
                                               ? SDL_ScaleModeNearest
                                               : SDL_ScaleModeLinear);
    std::vector<uint32_t> rows(picture.pixels.size());
    for (int32_t y = 0; y < picture.height; ++y) {
      const Color32* from =
          picture.pixels.data() + static_cast<std::size_t>(picture.height - 1 - y) * picture.width;
      uint32_t* to = rows.data() + static_cast<std::size_t>(y) * picture.width;
      for (int32_t x = 0; x < picture.width; ++x) {
        const Color32 c = from[x];
        to[x] = (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
                (static_cast<uint32_t>(c.g) << 8) | c.b;
      }
    }
    SDL_UpdateTexture(entry.texture, nullptr, rows.data(), picture.width * 4);
    entry.width = picture.width;
    entry.height = picture.height;
    ++stats_.outlinesMade;
    found = outlines_.emplace(key, entry).first;
  }

  // The quad grown by the radius on each side, along its own edges (a turned image too).
  const Vector3 p00 = at[0][0]->position;
  const Vector3 perU = (at[1][0]->position - p00) / static_cast<float>(aw);
  const Vector3 perV = (at[0][1]->position - p00) / static_cast<float>(ah);
  const auto r = static_cast<float>(radius);
  const Vector3 corners[4] = {
      p00 - perU * r - perV * r,
      p00 + perU * (static_cast<float>(aw) + r) - perV * r,
      p00 - perU * r + perV * (static_cast<float>(ah) + r),
      p00 + perU * (static_cast<float>(aw) + r) + perV * (static_cast<float>(ah) + r),
  };
  const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};  // SDL's rows go top first
  const Color32 tint =
      item.material ? Color32(item.material->color()) : Color32(255, 255, 255, 255);
  const uint8_t alpha = Mul(at[0][0]->color.a, tint.a);
  scratch_->vertices.resize(4);
  scratch_->slots.assign(4, SdlVertexSlot{found->second.texture, true});
  for (std::size_t i = 0; i < 4; ++i) {
    SDL_Vertex& out = scratch_->vertices[i];
    out.position = {Finite(map.ToX(corners[i])), Finite(map.ToY(corners[i]))};
    out.color = {255, 255, 255, alpha};
    out.tex_coord = uv[i];
  }
  static const std::vector<int32_t> kQuad = {0, 1, 3, 0, 3, 2};
  Emit(kQuad, false);
}

void SdlRenderer::DrawText(const DrawItem& item, const Mapping& map) {
  const std::size_t n = item.vertices.size();
  if (!fonts_ || item.glyphs.size() != n) return;
  // The pixel size from the first cell's height on the target (its vertices go bottom left,
  // top left, top right, bottom right).
  float cellPixels = 0.0f;
  for (std::size_t i = 0; i + 1 < n; i += 4) {
    if (item.glyphs[i] == 0) continue;
    const Vector3& a = item.vertices[i].position;
    const Vector3& b = item.vertices[i + 1].position;
    cellPixels = std::hypot(map.ToX(b) - map.ToX(a), map.ToY(b) - map.ToY(a));
    break;
  }
  if (!(cellPixels >= 1.0f)) return;
  const int32_t pixelSize = fonts_->PixelSizeFor(cellPixels);
  constexpr float kSide = static_cast<float>(FontSet::kPageSide);
  std::vector<int32_t>& pages = scratch_->pages;
  pages.assign(n, -1);
  // A fresh start of the atlas in the middle of the item moves earlier cells: take it again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int64_t generation = fonts_->generation();
    scratch_->vertices.resize(n);
    char32_t lastGlyph = 0;
    const GlyphCell* cell = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
      const DrawVertex& v = item.vertices[i];
      if (item.glyphs[i] != lastGlyph || i == 0) {
        lastGlyph = item.glyphs[i];
        cell = lastGlyph != 0 ? fonts_->Cell(lastGlyph, pixelSize) : nullptr;
      }
      pages[i] = cell != nullptr ? cell->page : -1;
      SDL_Vertex& out = scratch_->vertices[i];
      out.position = {Finite(map.ToX(v.position)), Finite(map.ToY(v.position))};
      out.color = {v.color.r, v.color.g, v.color.b, v.color.a};
      if (cell != nullptr) {
        const float u = std::clamp(v.uv.x, 0.0f, 1.0f);
        const float t = std::clamp(1.0f - v.uv.y, 0.0f, 1.0f);
        out.tex_coord = {(static_cast<float>(cell->x) + u * static_cast<float>(cell->w)) / kSide,
                         (static_cast<float>(cell->y) + t * static_cast<float>(cell->h)) / kSide};
      }
    }
    if (fonts_->generation() == generation) break;
  }
  scratch_->slots.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    SDL_Texture* page = pages[i] >= 0 ? fonts_->PageTexture(pages[i], renderer_) : nullptr;
    scratch_->slots[i] = SdlVertexSlot{page, page != nullptr};
  }
  Emit(item.indices, true);
}

void SdlRenderer::Emit(const std::vector<int32_t>& indices, bool text) {
  // Triangles go in order: runs that are not rectangles as geometry, rectangles as copies.
  scratch_->pending.clear();
  SDL_Texture* pendingTexture = nullptr;
  bool floored = false;
  auto flush = [&] {
    if (scratch_->pending.empty()) return;
    if (pendingTexture != nullptr) {
      SDL_SetTextureColorMod(pendingTexture, 255, 255, 255);
      SDL_SetTextureAlphaMod(pendingTexture, 255);
    }
    // SDL takes a triangle's corners to whole pixels toward zero, which bends an edge that
    // crosses the target's left or top side; taken down instead, a shape drawn a whole number of
    // pixels away is the same pixels moved (as a camera's pan copies them). Right of and below
    // the origin nothing changes.
    if (!floored) {
      scratch_->geometry = scratch_->vertices;
      for (SDL_Vertex& v : scratch_->geometry) {
        v.position.x = std::floor(v.position.x);
        v.position.y = std::floor(v.position.y);
      }
      floored = true;
    }
    SDL_RenderGeometry(renderer_, pendingTexture, scratch_->geometry.data(),
                       static_cast<int>(scratch_->geometry.size()), scratch_->pending.data(),
                       static_cast<int>(scratch_->pending.size()));
    ++stats_.geometryCalls;
    scratch_->pending.clear();
  };
  // Triangles wholly outside the clip rectangle draw nothing, but the software renderer still
  // sets each one up: a mesh that reaches far past it (the underground zoomed in, or drawn into
  // a thin band) leaves them out here. Two pixels of margin cover SDL's rounding.
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  bool cull = false;
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  if (clip.w > 0 && clip.h > 0 && !scratch_->vertices.empty()) {
    left = static_cast<float>(clip.x) - 2.0f;
    top = static_cast<float>(clip.y) - 2.0f;
    right = static_cast<float>(clip.x + clip.w) + 2.0f;
    bottom = static_cast<float>(clip.y + clip.h) + 2.0f;
    for (const SDL_Vertex& v : scratch_->vertices) {
      if (v.position.x < left || v.position.x > right || v.position.y < top ||
          v.position.y > bottom) {
        cull = true;
        break;
      }
    }
  }
  const auto outside = [&](const int* tri) {
    const SDL_FPoint& p0 = scratch_->vertices[static_cast<std::size_t>(tri[0])].position;
    const SDL_FPoint& p1 = scratch_->vertices[static_cast<std::size_t>(tri[1])].position;
    const SDL_FPoint& p2 = scratch_->vertices[static_cast<std::size_t>(tri[2])].position;
    return std::max({p0.x, p1.x, p2.x}) < left || std::min({p0.x, p1.x, p2.x}) > right ||
           std::max({p0.y, p1.y, p2.y}) < top || std::min({p0.y, p1.y, p2.y}) > bottom;
  };
  const std::size_t triangles = indices.size() / 3;
  RectCopy rect;
  for (std::size_t t = 0; t < triangles; ++t) {
    const int* a = indices.data() + 3 * t;
    if (t + 1 < triangles && RectOf(scratch_->vertices, scratch_->slots, a, a + 3, text, rect)) {
      flush();  // what came before lies under the rectangle
      if (DrawRect(renderer_, rect)) ++stats_.copyCalls;
      ++t;
      continue;
    }
    const SdlVertexSlot s0 = scratch_->slots[static_cast<std::size_t>(a[0])];
    const SdlVertexSlot s1 = scratch_->slots[static_cast<std::size_t>(a[1])];
    const SdlVertexSlot s2 = scratch_->slots[static_cast<std::size_t>(a[2])];
    if (!s0.draws || !s1.draws || !s2.draws || s1.texture != s0.texture ||
        s2.texture != s0.texture) {
      continue;  // a character that draws nothing
    }
    if (cull && outside(a)) continue;
    if (!scratch_->pending.empty() && s0.texture != pendingTexture) flush();
    pendingTexture = s0.texture;
    scratch_->pending.insert(scratch_->pending.end(), {a[0], a[1], a[2]});
  }
  flush();
}

SDL_Texture* SdlRenderer::TextureFor(const Ref<Texture>& ref) {
  Texture* texture = ref.get();
  if (texture == nullptr) return nullptr;
  if (auto* rt = dynamic_cast<RenderTexture*>(texture)) return TargetFor(*rt);
  auto* t2 = dynamic_cast<Texture2D*>(texture);
  if (t2 == nullptr) return nullptr;
  Cached& e = textures_[texture->GetInstanceID()];
  if (e.owner.get() != texture) {
    Forget(e);
    e.owner = ref;
  }
  const int32_t w = t2->width();
  const int32_t h = t2->height();
  if (e.texture != nullptr && e.version == t2->version() && e.width == w && e.height == h) {
    return e.texture;
  }
  if (e.texture == nullptr || e.width != w || e.height != h || e.target) {
    Forget(e);
    e.owner = ref;
    e.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (e.texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.width = w;
    e.height = h;
  }
  SDL_SetTextureScaleMode(
      e.texture, t2->filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // Rows go top first, in the renderer's own pixel format.
  const std::vector<Color32> pixels = t2->GetPixels32();
  std::vector<uint32_t> rows(pixels.size());
  for (int32_t y = 0; y < h; ++y) {
    const Color32* from = pixels.data() + static_cast<std::size_t>(h - 1 - y) * w;
    uint32_t* to = rows.data() + static_cast<std::size_t>(y) * w;
    for (int32_t x = 0; x < w; ++x) {
      const Color32 c = from[x];
      to[x] = (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
              (static_cast<uint32_t>(c.g) << 8) | c.b;
    }
  }
  SDL_UpdateTexture(e.texture, nullptr, rows.data(), w * 4);
  e.version = t2->version();
  ++stats_.textureUploads;
  return e.texture;
}

SDL_Texture* SdlRenderer::TargetFor(RenderTexture& texture) {
  Cached& e = textures_[texture.GetInstanceID()];
  if (e.owner.get() != &texture) {
    Forget(e);
    e.owner = Ref<Texture>(&texture);
  }
  if (e.texture != nullptr && e.target && e.width == texture.width() &&
      e.height == texture.height()) {
    return e.texture;
  }
  // Made again at a new size, it goes on counting: a count is never seen twice for one texture.
  const uint64_t draws = e.draws;
  Forget(e);
  e.owner = Ref<Texture>(&texture);
  e.draws = draws + 1;  // cleared below
  e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                texture.width(), texture.height());
  if (e.texture == nullptr) return nullptr;
  e.target = true;
  e.width = texture.width();
  e.height = texture.height();
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, e.texture);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, previous);
  return e.texture;
}

uint64_t SdlRenderer::DrawsInto(const RenderTexture& texture) const {
  const auto it = textures_.find(texture.GetInstanceID());
  return it != textures_.end() && it->second.owner.get() == &texture ? it->second.draws : 0;
}

uint64_t SdlRenderer::Drew(const RenderTexture& texture) {
  ++stats_.targetDraws;
  const auto it = textures_.find(texture.GetInstanceID());
  if (it == textures_.end()) return 0;
  return ++it->second.draws;
}

void SdlRenderer::Forget(Cached& e) {
  if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
  e = Cached();
}

void SdlRenderer::SweepTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.owner) {
      Forget(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = outlines_.begin(); it != outlines_.end();) {
    if (!it->second.owner) {
      Forget(it->second);
      it = outlines_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(kept_->pictures,
                [this](const auto& entry) { return !textures_.contains(entry.first); });
}

bool SdlRenderer::ReadPixels(RenderTexture* source, Rect area, Texture2D& destination,
                             int32_t destX, int32_t destY) {
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_Texture* texture = source != nullptr ? TargetFor(*source) : nullptr;
  if (source != nullptr && texture == nullptr) return false;
  SDL_SetRenderTarget(renderer_, texture);
  float tw = 0.0f;
  float th = 0.0f;
  TargetSize(tw, th);
  const SDL_Rect all{0, 0, ToInt(tw), ToInt(th)};
  // The area counts rows from the bottom, SDL from the top.
  const SDL_Rect wanted{ToInt(area.x), ToInt(th - area.y - area.height), ToInt(area.width),
                        ToInt(area.height)};
  SDL_Rect rect;
  bool ok = Intersect(all, wanted, rect);
  std::vector<uint8_t> rgba;
  if (ok) {
    rgba.resize(static_cast<std::size_t>(rect.w) * rect.h * 4);
    ok = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, rgba.data(), rect.w * 4) ==
         0;
  }
  SDL_SetRenderTarget(renderer_, previous);
  if (!ok) return false;
  std::vector<Color32> pixels = destination.GetPixels32();
  const int32_t dw = destination.width();
  const int32_t dh = destination.height();
  // The area's bottom row is the rect's last; rows outside the destination are left out.
  const int32_t skipX = rect.x - wanted.x;
  const int32_t skipBottom = (wanted.y + wanted.h) - (rect.y + rect.h);
  for (int32_t r = 0; r < rect.h; ++r) {
    const int64_t y = static_cast<int64_t>(destY) + skipBottom + (rect.h - 1 - r);
    if (y < 0 || y >= dh) continue;
    for (int32_t c = 0; c < rect.w; ++c) {
      const int64_t x = static_cast<int64_t>(destX) + skipX + c;
      if (x < 0 || x >= dw) continue;
      const uint8_t* p = rgba.data() + (static_cast<std::size_t>(r) * rect.w + c) * 4;
      pixels[static_cast<std::size_t>(y) * dw + static_cast<std::size_t>(x)] =
          Color32(p[0], p[1], p[2], p[3]);
    }
  }
  destination.SetPixels32(std::move(pixels));
  return true;
}

void SdlRenderer::Present() {
  if (unchanged_) return;  // the frame shown is the one drawn
  SDL_RenderPresent(renderer_);
}

DecodedImage SdlRenderer::ReadScreen() const {
  DecodedImage image;
  float w = 0.0f;
  float h = 0.0f;
  TargetSize(w, h);
  image.width = ToInt(w);
  image.height = ToInt(h);
  std::vector<uint8_t> top(static_cast<std::size_t>(image.width) * image.height * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top.data(),
                           image.width * 4) != 0) {
    return {};
  }
  image.rgba.resize(top.size());
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int32_t y = 0; y < image.height; ++y) {
    std::copy_n(top.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row,
                image.rgba.data() + static_cast<std::size_t>(y) * row);
  }
  return image;
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& file, std::string* why) const {
  const DecodedImage image = ReadScreen();
  if (image.rgba.empty()) {
    if (why != nullptr) *why = std::string("the frame cannot be read: ") + SDL_GetError();
    return false;
  }
  const std::vector<uint8_t> png = EncodePng(image.width, image.height, image.rgba);
  if (png.empty()) {
    if (why != nullptr) *why = "the frame cannot be encoded";
    return false;
  }
  // A screenshot is made to be looked at and handed on.
  base::AtomicWriteOptions shared;
  shared.permissions = 0644;
  return base::TryWriteFileAtomically(file, png, shared, why);
}

}  // namespace platform::engine::sdl
