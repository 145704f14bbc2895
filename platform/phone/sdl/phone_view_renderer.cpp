#include "platform/phone/sdl/phone_view_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/utf16.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/button.h"
#include "platform/phone/image.h"
#include "platform/phone/image_view.h"
#include "platform/phone/label.h"
#include "platform/phone/sdl/blend_fill.h"
#include "platform/phone/sdl/phone_fonts.h"
#include "platform/phone/sdl/text_layout.h"
#include "platform/phone/table_view.h"
#include "platform/phone/text_field.h"
#include "platform/phone/text_view.h"
#include "platform/phone/view_controller.h"
#include "platform/phone/web_view.h"
#include "platform/phone/window.h"

namespace platform::phone::sdl {
namespace {

constexpr const char* kLayer = "phone";
constexpr int kCornerSegments = 6;
// Keeps the record's numbers finite and small.
constexpr double kFar = 1e6;
constexpr double kPi = 3.14159265358979323846;
// A web page's margin and text, in points.
constexpr double kPagePadding = 8;
constexpr double kPageFontPoints = 15;
// A field's placeholder: lighter than what is typed, dark enough to read on a white field
// (5.3:1; the grey of 0.7 was 2.1:1).
const Color kPlaceholder = Color::White(0.42);
const Color kSelection = Color::FromRgb255(0, 122, 255, 0.3);

double Finite(double v) { return std::isfinite(v) ? std::clamp(v, -kFar, kFar) : 0.0; }

Rect Intersect(const Rect& a, const Rect& b) {
  const double x0 = std::max(a.MinX(), b.MinX());
  const double y0 = std::max(a.MinY(), b.MinY());
  const double x1 = std::min(a.MaxX(), b.MaxX());
  const double y1 = std::min(a.MaxY(), b.MaxY());
  if (!(x1 > x0) || !(y1 > y0)) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Whether `outer` holds `inner`, give or take the half pixel of an edge's rounding.
bool Holds(const Rect& outer, const Rect& inner) {
  return outer.MinX() <= inner.MinX() + 0.5 && outer.MinY() <= inner.MinY() + 0.5 &&
         outer.MaxX() >= inner.MaxX() - 0.5 && outer.MaxY() >= inner.MaxY() - 0.5;
}

uint8_t Byte(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

SDL_Color ToSdl(const Color& c, double alpha) {
  return {Byte(c.red), Byte(c.green), Byte(c.blue), Byte(c.alpha * alpha)};
}

base::ScreenRect ToScreen(const Rect& r) {
  return {static_cast<float>(Finite(r.MinX())), static_cast<float>(Finite(r.MinY())),
          static_cast<float>(Finite(r.Width())), static_cast<float>(Finite(r.Height()))};
}

void SetClip(DrawList& list, const Rect& clip) {
  const int x0 = static_cast<int>(std::floor(Finite(clip.MinX())));
  const int y0 = static_cast<int>(std::floor(Finite(clip.MinY())));
  const int x1 = static_cast<int>(std::ceil(Finite(clip.MaxX())));
  const int y1 = static_cast<int>(std::ceil(Finite(clip.MaxY())));
  const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  list.SetClip(r);
}

// The outline of a rectangle with rounded corners (bits of `corners`: top left 1, top right 2,
// bottom left 4, bottom right 8), clockwise from the top left, always the same number of points.
std::vector<SDL_FPoint> Outline(const Rect& r, double radius, uint32_t corners) {
  radius = std::clamp(radius, 0.0, std::min(r.Width(), r.Height()) / 2);
  struct Corner {
    uint32_t bit;
    double cx, cy, start;
  };
  const std::array<Corner, 4> all{{
      {1, r.MinX() + radius, r.MinY() + radius, kPi},
      {2, r.MaxX() - radius, r.MinY() + radius, 1.5 * kPi},
      {8, r.MaxX() - radius, r.MaxY() - radius, 0},
      {4, r.MinX() + radius, r.MaxY() - radius, 0.5 * kPi},
  }};
  const std::array<SDL_FPoint, 4> square{
      {{static_cast<float>(r.MinX()), static_cast<float>(r.MinY())},
       {static_cast<float>(r.MaxX()), static_cast<float>(r.MinY())},
       {static_cast<float>(r.MaxX()), static_cast<float>(r.MaxY())},
       {static_cast<float>(r.MinX()), static_cast<float>(r.MaxY())}}};
  std::vector<SDL_FPoint> points;
  points.reserve(4 * (kCornerSegments + 1));
  for (std::size_t k = 0; k < all.size(); ++k) {
    const Corner& c = all[k];
    for (int s = 0; s <= kCornerSegments; ++s) {
      if (radius <= 0 || (corners & c.bit) == 0) {
        points.push_back(square[k]);
        continue;
      }
      const double a = c.start + 0.5 * kPi * s / kCornerSegments;
      points.push_back({static_cast<float>(c.cx + radius * std::cos(a)),
                        static_cast<float>(c.cy + radius * std::sin(a))});
    }
  }
  return points;
}

void FillRect(DrawList& list, SDL_BlendMode mode, SDL_Color color, double x, double y, double w,
              double h) {
  if (!(w > 0) || !(h > 0)) return;
  const SDL_FRect f{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                    static_cast<float>(h)};
  list.Fill(mode, color, f);
}

// A rounded rectangle as rectangles (the software renderer fills those fast) and a fan over each
// rounded corner's square; the parts do not overlap, so a translucent fill blends once.
void FillShape(DrawList& list, const Rect& r, double radius, uint32_t corners, SDL_Color color) {
  if (color.a == 0 || r.IsEmpty()) return;
  // An opaque fill replaces what is under it: the software renderer copies it, where a blend
  // would go through every pixel's arithmetic.
  const SDL_BlendMode mode = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  radius = std::clamp(radius, 0.0, std::min(r.Width(), r.Height()) / 2);
  if (radius <= 0.5 || corners == 0) {
    FillRect(list, mode, color, r.MinX(), r.MinY(), r.Width(), r.Height());
    return;
  }
  // On whole pixels, so that the bands and the corners meet without a seam.
  const double x = std::round(r.MinX()), y = std::round(r.MinY());
  const double w = std::round(r.MaxX()) - x, h = std::round(r.MaxY()) - y;
  const double k = std::min(std::round(radius), std::floor(std::min(w, h) / 2));
  FillRect(list, mode, color, x + k, y, w - 2 * k, h);          // the middle band, full height
  FillRect(list, mode, color, x, y + k, k, h - 2 * k);          // the left band between the corners
  FillRect(list, mode, color, x + w - k, y + k, k, h - 2 * k);  // the right band
  struct Corner {
    uint32_t bit;
    double sx, sy;  // the corner square's top left
    double cx, cy;  // the arc's centre
    double start;
  };
  const std::array<Corner, 4> all{{
      {1, x, y, x + k, y + k, kPi},
      {2, x + w - k, y, x + w - k, y + k, 1.5 * kPi},
      {8, x + w - k, y + h - k, x + w - k, y + h - k, 0},
      {4, x, y + h - k, x + k, y + h - k, 0.5 * kPi},
  }};
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  for (const Corner& c : all) {
    if ((corners & c.bit) == 0) {
      FillRect(list, mode, color, c.sx, c.sy, k, k);
      continue;
    }
    const int centre = static_cast<int>(vertices.size());
    vertices.push_back({{static_cast<float>(c.cx), static_cast<float>(c.cy)}, color, {0, 0}});
    for (int s = 0; s <= kCornerSegments; ++s) {
      const double a = c.start + 0.5 * kPi * s / kCornerSegments;
      vertices.push_back(
          {{static_cast<float>(c.cx + k * std::cos(a)), static_cast<float>(c.cy + k * std::sin(a))},
           color,
           {0, 0}});
      if (s > 0) indices.insert(indices.end(), {centre, centre + s, centre + s + 1});
    }
  }
  if (!indices.empty()) list.Geometry(mode, vertices, indices);
}

void StrokeShape(DrawList& list, const Rect& r, double radius, uint32_t corners, double width,
                 SDL_Color color) {
  if (color.a == 0 || r.IsEmpty() || !(width > 0)) return;
  width = std::min(width, std::min(r.Width(), r.Height()) / 2);
  const Rect inner{r.MinX() + width, r.MinY() + width, r.Width() - 2 * width,
                   r.Height() - 2 * width};
  const std::vector<SDL_FPoint> outer = Outline(r, radius, corners);
  const std::vector<SDL_FPoint> in = Outline(inner, std::max(0.0, radius - width), corners);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(outer.size() * 2);
  for (std::size_t i = 0; i < outer.size(); ++i) {
    vertices.push_back({outer[i], color, {0, 0}});
    vertices.push_back({in[i], color, {0, 0}});
  }
  std::vector<int> indices;
  const int n = static_cast<int>(outer.size());
  for (int i = 0; i < n; ++i) {
    const int a = 2 * i, b = 2 * i + 1, c = 2 * ((i + 1) % n), d = 2 * ((i + 1) % n) + 1;
    indices.insert(indices.end(), {a, b, c, b, d, c});
  }
  list.Geometry(SDL_BLENDMODE_BLEND, vertices, indices);
}

// How much smaller than its font's size a label's text may be drawn so that it shows whole: the
// rounding of whole pixel sizes between two scales of the window, not a shrink to fit.
constexpr double kRefitShare = 0.94;

// The pieces of an attributed text, each run in its font and colour (the defaults where unset).
std::vector<TextLayout::Piece> PiecesOf(const AttributedString& text, const Font& font,
                                        const Color& color, double scale) {
  std::vector<TextLayout::Piece> pieces;
  for (const AttributedString::Run& run : text.Runs()) {
    const Font f = run.attributes.font.value_or(font);
    const std::u16string& all = text.Utf16();
    if (run.range.location >= all.size()) continue;
    const std::size_t length = std::min(run.range.length, all.size() - run.range.location);
    std::string utf8 = base::FromUtf16(std::u16string_view(all).substr(run.range.location, length));
    // An attachment stands in the text as U+FFFC: its image is not drawn in the line.
    std::erase(utf8, '\0');
    pieces.push_back({std::move(utf8), PhoneFonts::ClampSize(f.pointSize * scale), f.bold,
                      run.attributes.color.value_or(color),
                      run.attributes.underline.value_or(false) || run.attributes.link.has_value()});
  }
  return pieces;
}

std::string Joined(const TextLayout& layout) {
  std::string out;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    if (i > 0) out += '\n';
    for (const TextLayout::Segment& s : layout.lines[i].segments) out += s.text;
  }
  return out;
}

bool HasTapRecognizer(const View& view) {
  for (const auto& g : view.GestureRecognizers()) {
    if (g->GetKind() == GestureRecognizer::Kind::Tap && g->Enabled()) return true;
  }
  return false;
}

const char* ControlKind(const View& view) {
  if (dynamic_cast<const Button*>(&view) != nullptr) return "button";
  if (dynamic_cast<const TextField*>(&view) != nullptr) return "input";
  if (dynamic_cast<const TableViewCell*>(&view) != nullptr) return "selectable";
  return "clickable";
}

}  // namespace

struct PhoneViewRenderer::Frame {
  const PointMapping& map;
  const InteractionState& state;
  Rect window;
  Rect screen;                // the phone's screen in the window: what views draw is kept within it
  std::vector<View*> viewOf;  // per element
  std::vector<View*> controlOf;  // per element: the view a press goes to, or null
};

PhoneViewRenderer::PhoneViewRenderer(SDL_Renderer* renderer, std::shared_ptr<PhoneFonts> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {}

PhoneViewRenderer::~PhoneViewRenderer() {
  for (auto& [key, cached] : images_) {
    if (cached.texture != nullptr) SDL_DestroyTexture(cached.texture);
  }
  if (fonts_) fonts_->ReleaseTextures();
}

SDL_Texture* PhoneViewRenderer::TextureOf(const std::shared_ptr<const Image>& image, int32_t width,
                                          int32_t height) {
  if (!image || image->PixelWidth() <= 0 || image->PixelHeight() <= 0) return nullptr;
  const int32_t iw = image->PixelWidth();
  const int32_t ih = image->PixelHeight();
  // Scaled once to where it is drawn, within bounds; else drawn scaled from its own pixels.
  constexpr int32_t kMaxScaled = 4096;
  if (width <= 0 || height <= 0 || width > kMaxScaled || height > kMaxScaled ||
      (width == iw && height == ih)) {
    width = iw;
    height = ih;
  }
  const auto key = std::make_tuple(image.get(), width, height);
  auto it = images_.find(key);
  if (it != images_.end()) {
    if (it->second.image.lock() == image) {
      it->second.lastUsed = now_;
      return it->second.texture;
    }
    if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
    images_.erase(it);
  }
  const std::size_t count = static_cast<std::size_t>(iw) * static_cast<std::size_t>(ih);
  const Bytes& pixels = image->Pixels();
  if (pixels.size() < count * static_cast<std::size_t>(image->Channels())) return nullptr;
  std::vector<uint8_t> rgba(count * 4);
  if (image->PixelFormat() == Image::Format::Rgba8) {
    std::copy(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count * 4),
              rgba.begin());
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = pixels[i * 2];
      rgba[i * 4 + 3] = pixels[i * 2 + 1];
    }
  }
  SDL_Texture* texture = nullptr;
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), iw, ih, 32, iw * 4, SDL_PIXELFORMAT_RGBA32);
  if (source != nullptr) {
    SDL_Surface* scaled = source;
    if (width != iw || height != ih) {
      scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
      if (scaled != nullptr && SDL_SoftStretchLinear(source, nullptr, scaled, nullptr) != 0) {
        SDL_FreeSurface(scaled);
        scaled = nullptr;
      }
    }
    if (scaled != nullptr) {
      texture = SDL_CreateTextureFromSurface(renderer_, scaled);
      if (scaled != source) SDL_FreeSurface(scaled);
    }
    SDL_FreeSurface(source);
  }
  if (texture != nullptr) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++stats_.imageUploads;
  }
  images_[key] = {image, texture, now_};
  return texture;
}

void PhoneViewRenderer::SweepImages(double now) {
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.image.expired() || now - it->second.lastUsed > 3.0) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
}

View* PhoneViewRenderer::TapTarget(View* hit) {
  for (View* at = hit; at != nullptr; at = at->Superview()) {
    if (dynamic_cast<Control*>(at) != nullptr || dynamic_cast<TableViewCell*>(at) != nullptr ||
        HasTapRecognizer(*at)) {
      return at;
    }
  }
  return nullptr;
}

View* PhoneViewRenderer::HitAt(const std::vector<Root>& roots, const PointMapping& map, double px,
                               double py) {
  // The bands around the phone's screen show the game, and nothing drawn there: a press there
  // touches no phone view, as none could on a phone, whatever a view's frame reaches.
  const Rect screen = map.ScreenPixels();
  if (!screen.IsEmpty() && !screen.Contains({px, py})) return nullptr;
  const Point p = map.ToPoints(px, py);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    View* root = it->view;
    if (root == nullptr) continue;
    const Point local{p.x - it->origin.x + root->Bounds().origin.x,
                      p.y - it->origin.y + root->Bounds().origin.y};
    View* hit = root->HitTest(local);
    if (hit == nullptr) continue;
    // The window and the game's own view under the panels take nothing themselves.
    const Window* window = dynamic_cast<const Window*>(root);
    ViewController* game = window != nullptr ? window->RootViewController() : nullptr;
    const bool backgroundHit =
        hit == root || (game != nullptr && game->IsViewLoaded() && hit == game->GetView());
    if (backgroundHit && TapTarget(hit) == nullptr) continue;
    return hit;
  }
  return nullptr;
}

bool PhoneViewRenderer::Prepare(const std::vector<Root>& roots, const PointMapping& map,
                                const InteractionState& state, double now) {
  now_ = now;
  stats_.views = 0;
  elements_.clear();
  list_.Clear();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const Rect window{0, 0, double(w), double(h)};
  // What lies past the phone's screen is not seen on a phone: the views draw within it, the bands
  // the window's other shape leaves around it show the game.
  const Rect screen = map.ScreenPixels().IsEmpty() ? window : Intersect(map.ScreenPixels(), window);
  Frame frame{map, state, window, screen, {}, {}};
  for (const Root& root : roots) {
    if (root.view == nullptr) continue;
    // The root's frame origin is placed at `origin`: its parent offset makes it so.
    const Point parentOffset{root.origin.x - root.view->Frame().origin.x,
                             root.origin.y - root.view->Frame().origin.y};
    DrawTree(*root.view, parentOffset, frame.screen, 1.0, "", -1, frame);
  }
  // Whether a press at the middle of what shows reaches the element's control.
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    base::ScreenElement& e = elements_[i];
    if (!e.control || e.visible.Empty()) continue;
    View* hit = HitAt(roots, map, e.visible.CentreX(), e.visible.CentreY());
    e.reachable = e.control->interactable && hit != nullptr && TapTarget(hit) == frame.controlOf[i];
  }
  SweepImages(now);
  if (fonts_) fonts_->EndFrame(now);
  preparedWidth_ = w;
  preparedHeight_ = h;
  preparedMade_ = stats_.imageUploads + (fonts_ ? fonts_->linesRasterised() : 0);
  // The same calls over the same textures on a target of the same size draw the same pixels over
  // the same frame under them. A frame drawn with kept pixels off did not become `previous_`.
  return !keepStill_ || drewUnkept_ || w != drawnWidth_ || h != drawnHeight_ ||
         preparedMade_ != texturesMade_ || !(list_ == previous_);
}

void PhoneViewRenderer::DrawPrepared() {
  ++stats_.frames;
  // Over the whole target, whatever viewport, scale or clip the frame's drawing left set.
  SDL_Texture* oldTarget = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_Rect oldViewport;
  SDL_RenderGetViewport(renderer_, &oldViewport);
  SDL_RenderSetViewport(renderer_, nullptr);
  float oldScaleX = 1, oldScaleY = 1;
  SDL_RenderGetScale(renderer_, &oldScaleX, &oldScaleY);
  SDL_RenderSetScale(renderer_, 1, 1);
  SDL_Rect oldClip;
  SDL_RenderGetClipRect(renderer_, &oldClip);
  const bool hadClip = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  SDL_BlendMode oldBlend = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(renderer_, &oldBlend);
  PlayList(preparedWidth_, preparedHeight_);
  drawnWidth_ = preparedWidth_;
  drawnHeight_ = preparedHeight_;
  if (hadClip) {
    SDL_RenderSetClipRect(renderer_, &oldClip);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  SDL_SetRenderDrawBlendMode(renderer_, oldBlend);
  SDL_RenderSetScale(renderer_, oldScaleX, oldScaleY);
  SDL_RenderSetViewport(renderer_, &oldViewport);
  SDL_SetRenderTarget(renderer_, oldTarget);
}

SDL_Surface* PhoneViewRenderer::TargetSurface() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr ||
      std::strcmp(info.name, "software") != 0) {
    return nullptr;
  }
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
  if (lw != 0 || lh != 0) return nullptr;
  if (surface_ != nullptr) return surface_;
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
}

void PhoneViewRenderer::PlayList(int width, int height) {
  // Off: drawn in full, what is kept left as it is.
  drewUnkept_ = !keepStill_;
  if (!keepStill_) {
    list_.Play(renderer_);
    return;
  }
  const int64_t made = preparedMade_;
  SDL_Surface* surface = keepFailed_ ? nullptr : TargetSurface();
  // The same calls over the same textures as in the frame before: what does not depend on the
  // frame under the views comes from kept pixels.
  const bool still = surface != nullptr && surface->w == width && surface->h == height &&
                     surface->format != nullptr && !SDL_MUSTLOCK(surface) && !list_.Empty() &&
                     made == texturesMade_ && list_ == previous_;
  bool drawn = false;
  if (still) {
    const uint32_t format = surface->format->format;
    if (!taken_ || kept_.width() != width || kept_.height() != height || kept_.format() != format) {
      ++stats_.keptTakes;
      taken_ = true;
      // A renderer that cannot draw on a texture of the window's format never will.
      if (!kept_.Take(renderer_, list_, width, height, format)) keepFailed_ = true;
    }
    if (!kept_.Empty()) {
      list_.Play(renderer_, [this](const SDL_Rect& r) { return kept_.Covers(r); });
      SDL_RenderFlush(renderer_);
      drawn = kept_.Put(surface);
      if (drawn) ++stats_.keptFrames;
    }
  } else {
    kept_.Clear();
    taken_ = false;
  }
  if (!drawn) list_.Play(renderer_);
  std::swap(previous_, list_);
  texturesMade_ = made;
}

void PhoneViewRenderer::DrawTree(View& view, Point parentOffset, const Rect& clip, double alpha,
                                 const std::string& parentPath, int32_t parentElement,
                                 Frame& frame) {
  if (view.Hidden()) return;
  alpha *= std::clamp(view.Alpha(), 0.0, 1.0);
  if (alpha < 0.01) return;
  ++stats_.views;
  const PointMapping& map = frame.map;
  const Rect framePoints{view.Frame().origin.x + parentOffset.x,
                         view.Frame().origin.y + parentOffset.y, view.Frame().size.width,
                         view.Frame().size.height};
  const Rect px = map.ToPixels(framePoints);
  const Rect screen = map.ScreenPixels();
  const bool overScreen = !screen.IsEmpty() && Holds(px, screen);
  const Layer& layer = view.GetLayer();
  const double radius = layer.cornerRadius * map.scale;
  const bool plain = radius <= 0.5 || layer.maskedCorners == 0;
  // A translucent square over the whole phone screen (the SDK's dimming backdrop under a panel)
  // dims all the player sees: the bands around the screen included. Anything else over the
  // screen (a white web page) stays on it.
  const bool dims = overScreen && plain && view.BackgroundColor().alpha > 0 &&
                    ToSdl(view.BackgroundColor(), alpha).a < 255 && Holds(clip, frame.screen);
  const Rect fillPx = dims ? frame.window : px;
  // A view wholly off the phone's screen (a banner waiting above its top edge to slide in) is
  // not seen on a phone: it is not drawn in the bands around the screen either.
  // (Less than half a pixel of it on the screen is rounding of its edge.)
  const Rect onScreen = Intersect(px, screen);
  const bool offScreen = !screen.IsEmpty() && ((onScreen.Width() < 0.5 && px.Width() >= 0.5) ||
                                               (onScreen.Height() < 0.5 && px.Height() >= 0.5));
  const Rect shown = offScreen ? Rect{} : Intersect(px, clip);
  std::string path = parentPath.empty() ? "" : parentPath + "/";
  path += view.Identifier().empty() ? view.ClassName() : view.Identifier();

  bool drew = false;
  Color drawnColor = view.BackgroundColor();
  std::optional<base::ScreenText> text;

  if (!shown.IsEmpty()) SetClip(list_, clip);
  const bool visible = !shown.IsEmpty();
  if (visible && view.BackgroundColor().alpha > 0) {
    const SDL_Color fill = ToSdl(view.BackgroundColor(), alpha);
    // The dim over the whole window is blended straight into the window's pixels where the
    // renderer allows it: SDL's blend of every pixel would cost more than the whole panel.
    if (dims) {
      const SDL_FRect whole{
          static_cast<float>(Finite(fillPx.MinX())), static_cast<float>(Finite(fillPx.MinY())),
          static_cast<float>(Finite(fillPx.Width())), static_cast<float>(Finite(fillPx.Height()))};
      SetClip(list_, frame.window);
      list_.Dim(fill, whole);
      SetClip(list_, clip);
    } else {
      FillShape(list_, fillPx, radius, layer.maskedCorners, fill);
    }
    drew = true;
  }

  auto drawImage = [&](const std::shared_ptr<const Image>& image, Rect dst, Rect within) {
    // Whole pixels, one to one with a texture made at that size.
    const int x0 = static_cast<int>(std::lround(Finite(dst.MinX())));
    const int y0 = static_cast<int>(std::lround(Finite(dst.MinY())));
    const int dw = static_cast<int>(std::lround(Finite(dst.MaxX()))) - x0;
    const int dh = static_cast<int>(std::lround(Finite(dst.MaxY()))) - y0;
    if (dw <= 0 || dh <= 0) return;
    SDL_Texture* texture = TextureOf(image, dw, dh);
    if (texture == nullptr) return;
    SetClip(list_, Intersect(within, clip));
    list_.Copy(texture, Byte(alpha), {x0, y0, dw, dh});
    SetClip(list_, clip);
    drew = true;
  };

  // Lays out and draws text inside `box` (pixels); `dx`/`dy` move it (scrolling).
  auto drawText = [&](const TextLayout& layout, const Rect& box, TextAlignment alignment,
                      bool centreVertically, double dy, const Rect& within) -> Rect {
    const double top =
        centreVertically ? box.MinY() + (box.Height() - layout.height) / 2 : box.MinY() - dy;
    const Rect area = Intersect(within, clip);
    SetClip(list_, area);
    Rect extent{box.MinX(), top, 0, layout.height};
    double minX = box.MaxX();
    double maxX = box.MinX();
    for (const TextLayout::Line& line : layout.lines) {
      double x = box.MinX();
      if (alignment == TextAlignment::Center) x += (box.Width() - line.width) / 2;
      if (alignment == TextAlignment::Right) x += box.Width() - line.width;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x + line.width);
      const double y = top + line.top;
      if (y > area.MaxY() || y + line.height < area.MinY() || !fonts_) continue;
      for (const TextLayout::Segment& s : line.segments) {
        const PhoneFonts::Line* tex = fonts_->LineTexture(renderer_, s.text, s.pixelSize, s.bold);
        if (tex == nullptr || tex->texture == nullptr) continue;
        const SDL_Color c = ToSdl(s.color, alpha);
        const double sy = y + line.height - tex->height;
        const SDL_FRect d{static_cast<float>(x + s.x), static_cast<float>(sy),
                          static_cast<float>(tex->width), static_cast<float>(tex->height)};
        list_.CopyTinted(tex->texture, c, d);
        if (s.underline) {
          const double uy = sy + fonts_->Ascent(s.pixelSize) + 1;
          const SDL_FRect u{static_cast<float>(x + s.x), static_cast<float>(uy),
                            static_cast<float>(s.width),
                            static_cast<float>(std::max(1.0, map.scale * 0.5))};
          list_.Fill(SDL_BLENDMODE_BLEND, c, u);
        }
        drew = true;
      }
    }
    SetClip(list_, clip);
    if (maxX > minX) {
      extent.origin.x = minX;
      extent.size.width = maxX - minX;
    }
    return extent;
  };

  auto record = [&](std::string value, const TextLayout& layout, double fontPixels,
                    const Rect& extent, bool cut, const Color& color) {
    base::ScreenText t;
    t.value = std::move(value);
    for (const TextLayout::Line& line : layout.lines) {
      std::string& out = t.lines.emplace_back();
      for (const TextLayout::Segment& s : line.segments) out += s.text;
    }
    t.fontPixels = static_cast<float>(fontPixels);
    t.extent = ToScreen(extent);
    t.fits = !cut && extent.MinX() >= px.MinX() - 1 && extent.MaxX() <= px.MaxX() + 1 &&
             extent.MinY() >= px.MinY() - 1 && extent.MaxY() <= px.MaxY() + 1;
    text = std::move(t);
    drawnColor = color;
  };

  if (visible) {
    if (auto* button = dynamic_cast<Button*>(&view)) {
      if (auto bg = button->CurrentBackgroundImage()) drawImage(bg, px, px);
    } else if (auto* image = dynamic_cast<ImageView*>(&view)) {
      if (const auto& img = image->GetImage()) {
        const Size s = img->PointSize();
        Rect dst = px;
        const double iw = s.width * map.scale, ih = s.height * map.scale;
        if (iw > 0 && ih > 0) {
          switch (image->GetContentMode()) {
            case ContentMode::ScaleToFill:
              break;
            case ContentMode::ScaleAspectFit:
            case ContentMode::ScaleAspectFill: {
              const double fx = px.Width() / iw, fy = px.Height() / ih;
              const double f = image->GetContentMode() == ContentMode::ScaleAspectFit
                                   ? std::min(fx, fy)
                                   : std::max(fx, fy);
              dst = {px.MidX() - iw * f / 2, px.MidY() - ih * f / 2, iw * f, ih * f};
              break;
            }
            case ContentMode::Center:
              dst = {px.MidX() - iw / 2, px.MidY() - ih / 2, iw, ih};
              break;
          }
        }
        const bool clips =
            view.ClipsToBounds() || image->GetContentMode() == ContentMode::ScaleAspectFill;
        drawImage(img, dst, clips ? px : frame.window);
        drawnColor = Color::WhiteColor();
      }
    } else if (auto* label = dynamic_cast<Label*>(&view)) {
      const Font& font = label->GetFont();
      const int32_t size = PhoneFonts::ClampSize(font.pointSize * map.scale);
      std::vector<TextLayout::Piece> pieces =
          label->AttributedText()
              ? PiecesOf(*label->AttributedText(), font, label->TextColor(), map.scale)
              : std::vector<TextLayout::Piece>{
                    {label->Text(), size, font.bold, label->TextColor(), false}};
      const int32_t lines = label->NumberOfLines();
      TextLayout::Options options;
      options.maxWidth = px.Width();
      options.maxLines = std::max(0, lines);
      options.wrap = lines != 1;
      options.truncate = label->LineBreakMode() != LineBreak::Clip;
      options.lineSpacing = label->LineSpacing() * map.scale;
      if (fonts_ && !label->Text().empty()) {
        TextLayout layout = TextLayout::Lay(*fonts_, pieces, options);
        int32_t drawnSize = size;
        // A label sized to its text while the window had another scale can be cut here by the
        // rounding of its font's pixel size alone: a size a little smaller that shows it whole
        // is drawn instead.
        const auto whole = [&px](const TextLayout& l) {
          return !l.cut && l.height <= px.Height() + 1;
        };
        if (!whole(layout) && !label->AttributedText()) {
          const int32_t least =
              PhoneFonts::ClampSize(std::floor(font.pointSize * map.scale * kRefitShare));
          for (int32_t smaller = size - 1; smaller >= least; --smaller) {
            pieces.front().pixelSize = smaller;
            TextLayout refit = TextLayout::Lay(*fonts_, pieces, options);
            if (whole(refit)) {
              layout = std::move(refit);
              drawnSize = smaller;
              break;
            }
          }
        }
        const Rect extent = drawText(layout, px, label->Alignment(), true, 0, frame.window);
        // A styled text is drawn in its runs' colours: the record gives the colour most of it
        // shows in (a link's colour on a line of plain text is not what the line reads in).
        Color shownColor = label->TextColor();
        std::size_t longest = 0;
        for (const TextLayout::Piece& piece : pieces) {
          if (piece.text.size() > longest) {
            longest = piece.text.size();
            shownColor = piece.color;
          }
        }
        record(layout.cut ? Joined(layout) : label->Text(), layout, drawnSize, extent, layout.cut,
               shownColor);
      }
    } else if (auto* field = dynamic_cast<TextField*>(&view)) {
      const Font& font = field->GetFont();
      const int32_t size = PhoneFonts::ClampSize(font.pointSize * map.scale);
      double left = px.MinX(), right = px.MaxX();
      if (View* l = field->LeftView(); l != nullptr && !l->Hidden()) {
        left = px.MinX() + l->Frame().MaxX() * map.scale;
      }
      if (View* r = field->RightView(); r != nullptr && !r->Hidden()) {
        right = px.MinX() + r->Frame().MinX() * map.scale;
      }
      const Rect box{left, px.MinY(), std::max(0.0, right - left), px.Height()};
      const bool editing = frame.state.editing.lock().get() == &view;
      const bool empty = field->Text().empty();
      const std::string shown = empty ? field->Placeholder() : field->VisibleText();
      const Color color = empty ? kPlaceholder : field->TextColor();
      if (fonts_) {
        TextLayout::Options one;
        one.wrap = false;
        one.truncate = false;
        const TextLayout layout =
            TextLayout::Lay(*fonts_, {{shown, size, font.bold, color, false}}, one);
        // Where a UTF-16 offset of the text lies from the text's start, in pixels.
        const std::string visibleText = field->VisibleText();
        auto offsetAt = [&](std::size_t units) {
          const std::size_t bytes = base::Utf16OffsetToByte(visibleText, units);
          double x = 0;
          std::size_t pos = 0;
          while (pos < bytes && pos < visibleText.size()) {
            x += fonts_->Advance(base::DecodeUtf8(visibleText, pos), size, font.bold);
          }
          return x;
        };
        // Secure text is one dot per character: offsets count characters there.
        const std::size_t length = base::Utf16Length(field->Text());
        auto units = [&](std::size_t u) {
          u = std::min(u, length);
          if (!field->SecureTextEntry()) return u;
          return base::Utf16Length(base::Utf16Substr(field->Text(), 0, u));
        };
        const double caretX = editing ? offsetAt(units(frame.state.caret)) : 0;
        // The text moves left so that the caret stays in the box.
        const double scroll = std::max(0.0, caretX - box.Width() + 2);
        Rect textBox{box.MinX() - scroll, box.MinY(), box.Width() + scroll, box.Height()};
        TextAlignment align = field->Alignment();
        if (editing && scroll > 0) align = TextAlignment::Left;
        if (editing && !empty && frame.state.anchor != frame.state.caret) {
          const double a = offsetAt(units(std::min(frame.state.anchor, frame.state.caret)));
          const double b = offsetAt(units(std::max(frame.state.anchor, frame.state.caret)));
          double startX = textBox.MinX();
          if (align == TextAlignment::Center) startX += (textBox.Width() - layout.width) / 2;
          if (align == TextAlignment::Right) startX += textBox.Width() - layout.width;
          SetClip(list_, Intersect(box, clip));
          FillShape(list_, {startX + a, box.MidY() - size * 0.65, b - a, size * 1.3}, 0, 0,
                    ToSdl(kSelection, alpha));
          SetClip(list_, clip);
        }
        const Rect extent = drawText(layout, textBox, align, true, 0, box);
        if (!shown.empty()) {
          record(shown, layout, size, extent, layout.width > box.Width() + 1, color);
        }
        const bool blinkOn = std::fmod(std::max(0.0, now_ - frame.state.caretMoved), 1.0) < 0.6;
        if (editing && blinkOn) {
          double startX = textBox.MinX();
          if (!empty) {
            if (align == TextAlignment::Center) startX += (textBox.Width() - layout.width) / 2;
            if (align == TextAlignment::Right) startX += textBox.Width() - layout.width;
          } else if (align == TextAlignment::Center) {
            startX += textBox.Width() / 2;
          } else if (align == TextAlignment::Right) {
            startX += textBox.Width();
          }
          const double caretW = std::max(1.0, std::round(map.scale));
          SetClip(list_, Intersect(box, clip));
          FillShape(list_, {startX + caretX, box.MidY() - size * 0.6, caretW, size * 1.2}, 0, 0,
                    ToSdl(Color::FromRgb255(0, 122, 255), alpha));
          SetClip(list_, clip);
          drew = true;
        }
      }
    } else if (auto* textView = dynamic_cast<TextView*>(&view)) {
      const Font font = Font::System(kPageFontPoints);
      if (fonts_) {
        TextLayout::Options options;
        const Rect box = px.Inset({kPagePadding * map.scale, kPagePadding * map.scale,
                                   kPagePadding * map.scale, kPagePadding * map.scale});
        options.maxWidth = box.Width();
        const TextLayout layout = TextLayout::Lay(
            *fonts_, PiecesOf(textView->AttributedText(), font, Color::Black(), map.scale),
            options);
        const Rect extent = drawText(layout, box, TextAlignment::Left, false,
                                     textView->ContentOffset().y * map.scale, px);
        record(textView->VisibleText(), layout, font.pointSize * map.scale, extent, false,
               Color::Black());
        text->scrolls = true;
      }
    } else if (auto* web = dynamic_cast<WebView*>(&view)) {
      const Font font = Font::System(kPageFontPoints);
      if (fonts_ && !web->Html().empty()) {
        const AttributedString page = AttributedString::FromHtml(web->Html());
        TextLayout::Options options;
        const Rect box = px.Inset({kPagePadding * map.scale, kPagePadding * map.scale,
                                   kPagePadding * map.scale, kPagePadding * map.scale});
        options.maxWidth = box.Width();
        const TextLayout layout =
            TextLayout::Lay(*fonts_, PiecesOf(page, font, Color::Black(), map.scale), options);
        const Rect extent = drawText(layout, box, TextAlignment::Left, false,
                                     frame.state.PageOffsetOf(&view) * map.scale, px);
        record(page.String(), layout, font.pointSize * map.scale, extent, false, Color::Black());
        text->scrolls = true;
      }
    }
  }

  if (visible && layer.borderWidth > 0 && layer.borderColor.alpha > 0) {
    StrokeShape(list_, px, radius, layer.maskedCorners, layer.borderWidth * map.scale,
                ToSdl(layer.borderColor, alpha));
    drew = true;
  }

  View* control = TapTarget(&view);
  int32_t element = parentElement;
  if (drew || control == &view) {
    base::ScreenElement e;
    e.layer = kLayer;
    e.id = static_cast<int32_t>(elements_.size() + 1);
    e.path = path;
    e.scene = kLayer;
    e.kind = view.ClassName();
    e.parent = parentElement;
    e.rect = ToScreen(px);
    e.visible = ToScreen(drew ? Intersect(fillPx, dims ? frame.window : clip) : shown);
    e.color = {Byte(drawnColor.red), Byte(drawnColor.green), Byte(drawnColor.blue),
               Byte(drawnColor.alpha * alpha)};
    e.text = std::move(text);
    if (control != nullptr) {
      base::ScreenControl c;
      c.kind = ControlKind(*control);
      c.path = path;
      // The control's own path: this one's, cut back to the control.
      std::string controlPath = path;
      for (View* at = &view; at != control && at != nullptr; at = at->Superview()) {
        const std::size_t slash = controlPath.rfind('/');
        controlPath = slash == std::string::npos ? controlPath : controlPath.substr(0, slash);
      }
      c.path = controlPath;
      for (std::size_t i = frame.viewOf.size(); i > 0; --i) {
        if (frame.viewOf[i - 1] == control) {
          c.id = elements_[i - 1].id;
          break;
        }
      }
      if (control == &view) c.id = e.id;
      auto* asControl = dynamic_cast<Control*>(control);
      c.interactable =
          control->UserInteractionEnabled() && (asControl == nullptr || asControl->Enabled());
      c.spoken = control->AccessibilityLabel();
      e.control = std::move(c);
    }
    element = static_cast<int32_t>(elements_.size());
    elements_.push_back(std::move(e));
    frame.viewOf.push_back(&view);
    frame.controlOf.push_back(control);
  }

  const bool clips =
      view.ClipsToBounds() || layer.masksToBounds || dynamic_cast<TableView*>(&view) != nullptr ||
      dynamic_cast<TextView*>(&view) != nullptr || dynamic_cast<WebView*>(&view) != nullptr;
  const Rect childClip = clips ? shown : clip;
  if (clips && childClip.IsEmpty()) return;
  const Point offset{framePoints.MinX() - view.Bounds().origin.x,
                     framePoints.MinY() - view.Bounds().origin.y};
  for (const std::shared_ptr<View>& child : view.Subviews()) {
    DrawTree(*child, offset, childClip, alpha, path, element, frame);
  }
}

}  // namespace platform::phone::sdl
