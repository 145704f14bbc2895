#pragma once

// The phone layer's views drawn on an SDL renderer, over whatever the renderer holds already
// (the game's frame), as the phone shows its native panels over the game's view: each visible
// window in level order, each view before its subviews, in the order they were added. A view
// draws its background (corner radii and the corners its layer rounds), then what it shows (an
// image view's image by its content mode, a button's background image, a label's plain or
// attributed text, a text field's text or placeholder with the caret and selection while it is
// edited, a text view's text and a web view's page as text, both scrolled), then its border.
// Views that clip (and tables, text and web views, which scroll) clip their subviews to their
// rectangle. Alpha multiplies down the tree; hidden views draw nothing.
//
// Each frame it also records what it drew, in the screen record's terms (base/screen_record.h,
// `layer` "phone"): every view that drew something or takes a tap, with its path (identifiers,
// else class names), rectangle and visible part in window pixels, colour, text, the control a
// press on it goes to and whether such a press, at the middle of what shows, reaches it (a hit
// test as the window's input makes it).
//
//   PhoneViewRenderer renderer(sdlRenderer, fonts);
//   renderer.Draw({{window.get(), {0, 0}}}, PointMapping::Fit(screen, 1280, 720), state, now);
//   renderer.Elements();   // what was drawn
//
// Main thread only. It must go before its SDL renderer: it frees its textures.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "base/screen_record.h"
#include "platform/phone/geometry.h"
#include "platform/phone/sdl/draw_list.h"
#include "platform/phone/sdl/interaction_state.h"
#include "platform/phone/sdl/kept_pixels.h"
#include "platform/phone/sdl/point_mapping.h"

namespace platform::phone {
class Image;
class View;
}  // namespace platform::phone

namespace platform::phone::sdl {

class PhoneFonts;

class PhoneViewRenderer {
 public:
  // A tree to draw: its root and where the root's frame origin lies, in points.
  struct Root {
    View* view = nullptr;
    Point origin;
  };
  struct Stats {
    int64_t frames = 0;        // frames drawn
    int64_t views = 0;         // views walked in the last frame
    int64_t imageUploads = 0;  // images made into textures
    int64_t keptTakes = 0;     // still frames whose pixels were kept
    int64_t keptFrames = 0;    // frames drawn from kept pixels
  };

  // `fonts` may be null: texts are then not drawn.
  PhoneViewRenderer(SDL_Renderer* renderer, std::shared_ptr<PhoneFonts> fonts);
  ~PhoneViewRenderer();
  PhoneViewRenderer(const PhoneViewRenderer&) = delete;
  PhoneViewRenderer& operator=(const PhoneViewRenderer&) = delete;

  // Walks the roots in order (later ones on top) into the frame's SDL calls and its elements,
  // drawing nothing yet; `now` in seconds (the caret's blink, and how long unused textures are
  // kept). Whether the frame would draw other pixels than the frame drawn last over the same
  // frame under them: other calls or textures, another target size, or none drawn yet. When it
  // would not and the frame under them stays too, the pixels shown are already this frame's.
  bool Prepare(const std::vector<Root>& roots, const PointMapping& map,
               const InteractionState& state, double now);
  // Draws what the last Prepare walked over whatever the renderer holds, once.
  void DrawPrepared();
  // Both at once: draws the roots now.
  void Draw(const std::vector<Root>& roots, const PointMapping& map, const InteractionState& state,
            double now) {
    Prepare(roots, map, state, now);
    DrawPrepared();
  }
  // The elements of the last Prepare, in drawing order.
  const std::vector<base::ScreenElement>& Elements() const { return elements_; }
  const Stats& stats() const { return stats_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  // Whether a frame that makes the same SDL calls as the one before draws what does not depend
  // on the frame under it from kept pixels (the window's pixels are the same either way); on by
  // default; while off, frames are drawn in full, what is kept stays as it was and Prepare finds
  // every frame changed. Only a software renderer drawing into a window's surface, or into
  // `surface` when it draws into one (SDL_CreateSoftwareRenderer), keeps pixels.
  void SetKeepStill(bool keep) { keepStill_ = keep; }
  void SetSurface(SDL_Surface* surface) { surface_ = surface; }

  // The view a tap at a window pixel goes to among the roots (top-most first), or null when the
  // point is over none of them but their roots themselves (see TakesTaps), or lies past the
  // phone's screen.
  static View* HitAt(const std::vector<Root>& roots, const PointMapping& map, double px, double py);
  // The view a tap on `hit` goes to: itself or the first above it that takes taps (a control, a
  // table's cell, a view with a tap recognizer); null when none does.
  static View* TapTarget(View* hit);

 private:
  struct Frame;
  struct CachedImage {
    std::weak_ptr<const Image> image;
    SDL_Texture* texture = nullptr;
    double lastUsed = 0;
  };
  void DrawTree(View& view, Point parentOffset, const Rect& clip, double alpha,
                const std::string& parentPath, int32_t parentElement, Frame& frame);
  // The image as a texture of `width` x `height` pixels (drawn one to one: the software renderer
  // scales and blends slowly); its own size when 0.
  SDL_Texture* TextureOf(const std::shared_ptr<const Image>& image, int32_t width = 0,
                         int32_t height = 0);
  void SweepImages(double now);
  // The surface a software renderer draws into, when known.
  SDL_Surface* TargetSurface() const;
  // Plays the frame's calls, from kept pixels where the frame is still.
  void PlayList(int width, int height);

  SDL_Renderer* renderer_;
  std::shared_ptr<PhoneFonts> fonts_;
  std::map<std::tuple<const Image*, int32_t, int32_t>, CachedImage> images_;
  std::vector<base::ScreenElement> elements_;
  Stats stats_;
  double now_ = 0;
  DrawList list_;
  DrawList previous_;
  int64_t texturesMade_ = -1;  // images and lines made when `previous_` was
  // What the last Prepare walked: the target's size and the images and lines made by then.
  int preparedWidth_ = 0, preparedHeight_ = 0;
  int64_t preparedMade_ = 0;
  int drawnWidth_ = -1, drawnHeight_ = -1;  // the target's size in the last frame drawn
  bool drewUnkept_ = false;                 // the last frame drawn was drawn with kept pixels off
  KeptPixels kept_;
  bool taken_ = false;  // `kept_` was taken of `previous_` (it may keep nothing)
  bool keepStill_ = true;
  bool keepFailed_ = false;
  SDL_Surface* surface_ = nullptr;
};

}  // namespace platform::phone::sdl
