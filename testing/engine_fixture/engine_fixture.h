#pragma once

// A test fixture with a fresh engine per test: a temporary root (user files under user/, the
// sealing key's file under keys/, the resources folder data/), frames of 1/64 s, and a capture of
// the engine log.
//
//   class MenuTest : public EngineFixture {};
//   TEST_F(MenuTest, OpensOnStart) {
//     SceneManager::RegisterScene("Menu", BuildMenu);
//     engine().Boot();
//     StepFrames(3);
//     EXPECT_FALSE(logs().Contains(LogType::Error, ""));
//   }
//
// Tap, Click, PressKey, MoveMouse, Drag, Pinch, Hold and Scroll inject input and step the frames
// it takes (a press and its release never share a frame). ClickPath and TapPath press a control
// named by its object path, and StepUntilScene waits for a scene to become the active one:
//
//   ClickPath("Menu/Canvas/PlayButton");   // the centre of the button's rectangle
//   StepUntilScene("Level");
//
// SetScreen and SetSafeArea give a test its display (an iPad's, the whole screen safe, by
// default).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/vector2.h"
#include "testing/engine_fixture/log_capture.h"

namespace platform::engine {

class EngineFixture : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 64.0;

  EngineFixture();
  ~EngineFixture() override;

  Engine& engine() { return *engine_; }
  LogCapture& logs() { return *logs_; }
  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& dataRoot() const { return dataRoot_; }
  const std::filesystem::path& userRoot() const { return userRoot_; }

  void StepFrames(int32_t frames = 1) { engine_->StepFrames(frames, kFrame); }
  void StepSeconds(double seconds) { engine_->StepSeconds(seconds, kFrame); }
  // Steps frames until the condition holds, sleeping a millisecond between them so that real
  // time passes for sockets and threads; fails the test after `limit` of real time (ten seconds
  // unless a test waits on heavy work, which a sanitized build on a busy machine slows).
  void StepUntil(const std::function<bool()>& condition,
                 std::chrono::seconds limit = std::chrono::seconds(10));
  // The same without failing the test: whether the condition held within `limit` of real time.
  // For waits on other threads (a local server's replies) that a loaded machine draws out.
  bool StepUntilWithin(const std::function<bool()>& condition,
                       std::chrono::seconds limit = std::chrono::seconds(20));
  // A finger down at the screen point, a frame, the finger up, a frame.
  void Tap(Vector2 screenPoint, int32_t fingerId = 0);
  // The same with the mouse's left button (the mouse moves there first).
  void Click(Vector2 screenPoint);
  // Click and Tap at the centre of the rectangle of the active object at `path` ("Root/Child/..."
  // as GameObject::Find reads it), on an overlay canvas, whose world units are screen pixels.
  // Fails the test (and presses nothing) when no such object is active or it has no rectangle.
  void ClickPath(std::string_view path);
  void TapPath(std::string_view path, int32_t fingerId = 0);
  // The screen point ClickPath presses; nullopt when the object is missing or has no rectangle.
  static std::optional<Vector2> PathCenter(std::string_view path);
  // Steps frames (as StepUntil does) until the active scene is the one named.
  void StepUntilScene(std::string_view sceneName);
  // A key down for a frame, then up for a frame.
  void PressKey(KeyCode key);
  // The same while a modifier (Shift, Control, ...) is held; it goes up after the key.
  void PressKeyWith(KeyCode modifier, KeyCode key);
  // The mouse moves to the screen point (no button), a frame: the UI sees the pointer enter and
  // leave.
  void MoveMouse(Vector2 screenPoint);
  // A finger down at `from`, moved to `to` in `steps` equal moves of a frame each, then up, a
  // frame: a drag once it went the event system's drag threshold.
  void Drag(Vector2 from, Vector2 to, int32_t steps = 4, int32_t fingerId = 0);
  // Two fingers (ids 0 and 1) down on a horizontal line about `centre`, `fromDistance` pixels
  // apart, a frame; then moved apart or together to `toDistance` in `steps` equal moves of a
  // frame each, both fingers in each frame; then both up, a frame.
  void Pinch(Vector2 centre, float fromDistance, float toDistance, int32_t steps = 4);
  // A finger down at the screen point and held still, `seconds` of frames from the frame it
  // began (at least that one), then up, a frame.
  void Hold(Vector2 screenPoint, double seconds, int32_t fingerId = 0);
  // The display at once: its size in pixels and density; the safe area stays the whole screen
  // unless SetSafeArea gives one.
  void SetScreen(int32_t width, int32_t height, float dpi);
  // The safe area in pixels (x, y from the bottom left, width, height), kept across resizes.
  void SetSafeArea(Rect safeArea);
  // The mouse at the screen point turns its wheel by `delta`, a frame.
  void Scroll(Vector2 screenPoint, Vector2 delta);
  // Ends this engine (it quits) and starts a new one on the same folders.
  void RestartEngine();
  // Writes a file under the resources folder.
  void WriteData(const std::string& relativePath, std::string_view content) const;

  // The configuration of each new engine; tests may change it before RestartEngine.
  EngineConfig config;

 private:
  std::filesystem::path root_;
  std::filesystem::path dataRoot_;
  std::filesystem::path userRoot_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<LogCapture> logs_;
};

}  // namespace platform::engine
