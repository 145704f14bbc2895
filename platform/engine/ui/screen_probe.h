#pragma once

// The engine's own account of what it drew in a frame, for tests that play the game as a person
// does (they find a control by its text on screen, not by calling the class behind it). It reads
// the frame's draw lists as the renderer gets them, so what is inactive, fully clipped by a mask,
// off the window or drawn fully transparent is not shown, and for each drawn item it names the
// object that drew it: its path in its scene, its rectangle in window pixels, its text and font
// size as drawn, its colour, the control a press on it goes to, and whether such a press, at the
// middle of what shows, reaches that control (raycast as the event system does: nothing covers it
// there and it is interactable). See base/screen_record.h for the record.
//
//   ScreenProbe& probe = ScreenProbe::Get();
//   probe.StartRecording();             // the render step builds the frame's lists from now on
//   engine.Step(dt);
//   const base::ScreenElement* start = probe.last().FindText("Start");
//   if (start && start->reachable) ...  // press start->visible's centre
//
// While recording, every frame's lists are built, even with the default renderer that draws
// nothing (a headless test), and the record costs about as much as the lists did. The window
// backend tells the probe its drawable size (SetTargetSize); until then the engine's screen is
// the window. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "base/screen_record.h"
#include "platform/engine/render/renderer_interface.h"

namespace platform::engine {

class ScreenProbe {
 public:
  ScreenProbe();
  static ScreenProbe& Get();

  // Each frame drawn from now on replaces the last record, until StopRecording.
  void StartRecording();
  void StopRecording();
  bool recording() const { return frameBuilt_.IsActive(); }
  // The last frame recorded (empty before the first).
  const base::ScreenRecord& last() const { return last_; }
  // Raised with each record as it is made (at the frame's render step).
  base::Event<base::ScreenRecord> recorded;

  // Adds the elements another layer drew over the engine's frame (`layer` names it) after the
  // engine's in the last record, in place of that layer's earlier ones; their parents are indices
  // among `elements`. Where `takes(x, y)` says that layer takes a press at a window pixel, the
  // engine's elements are not reachable. Nothing while not recording. (`recorded` has been raised
  // with the engine's elements alone.)
  void AddLayer(std::string_view layer, std::vector<base::ScreenElement> elements,
                const std::function<bool(float x, float y)>& takes = {});
  // The drawable's size in pixels; 0 x 0 means the engine's screen's.
  void SetTargetSize(int32_t width, int32_t height);

  // What the loaded scenes hold now, for a record's `views`: the type names of the components of
  // every active object and the prefab paths of the active clones, sorted, each once.
  static std::vector<std::string> Views();

  // The record of a frame's draw lists on a target of the given size, now (the objects that drew
  // them must still be alive: the render step is the place).
  static base::ScreenRecord Capture(const FrameView& frame, int32_t targetWidth,
                                    int32_t targetHeight);

 private:
  base::Subscription frameBuilt_;
  base::ScreenRecord last_;
  int32_t targetWidth_ = 0;
  int32_t targetHeight_ = 0;
};

}  // namespace platform::engine
