/*
 * Gives a test its own engine over temporary folders and plays the user's input to it. The gesture
 * helpers change the input state and step a frame before the opposite change, so that a press and
 * its release fall in different frames. The path helpers turn an object's path into a screen point
 * and pass it to the same gestures. The waiting helpers step frames until a condition holds or a
 * limit of real time runs out.
 */
#include "testing/engine_fixture/engine_fixture.h"

#include <array>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/scene_manager.h"

namespace platform::engine {

EngineFixture::EngineFixture() {
  // mkdtemp replaces the X's in place, so root_ can be taken from the pattern only after the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  dataRoot_ = root_ / "data";
  userRoot_ = root_ / "user";
  std::filesystem::create_directories(dataRoot_);
  std::filesystem::create_directories(userRoot_);
  config.userRoot = userRoot_;
  config.dataRoot = dataRoot_;
  // The sealing key in a key file of this test's own, beside (not inside) the user root.
  config.keyFolder = root_ / "keys";
  // The engine is built from config, so the folders have to be filled in first. The log capture is
  // created after the engine and released before it, here and on a restart.
  engine_ = std::make_unique<Engine>(config);
  logs_ = std::make_unique<LogCapture>();
}

// The engine goes before its folders are deleted. The error_code form keeps a failed removal from
// throwing out of the destructor.
EngineFixture::~EngineFixture() {
  logs_.reset();
  engine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

// The folders stay, so files written before the restart are there for the new engine, which also
// gets any changes made to config. The explicit reset matters: assigning alone would construct the
// second engine while the first still lives.
void EngineFixture::RestartEngine() {
  logs_.reset();
  engine_.reset();
  engine_ = std::make_unique<Engine>(config);
  logs_ = std::make_unique<LogCapture>();
}

void EngineFixture::Tap(Vector2 screenPoint, int32_t fingerId) {
  engine_->input().TouchBegin(fingerId, screenPoint);
  StepFrames(1);
  engine_->input().TouchEnd(fingerId);
  StepFrames(1);
}

void EngineFixture::Click(Vector2 screenPoint) {
  engine_->input().MouseMove(screenPoint);
  engine_->input().MouseDown(0);
  StepFrames(1);
  engine_->input().MouseUp(0);
  StepFrames(1);
}

void EngineFixture::PressKey(KeyCode key) {
  engine_->input().KeyDown(key);
  StepFrames(1);
  engine_->input().KeyUp(key);
  StepFrames(1);
}

// The modifier goes down before the key and comes up after it, so it is held for the whole key
// press.
void EngineFixture::PressKeyWith(KeyCode modifier, KeyCode key) {
  engine_->input().KeyDown(modifier);
  engine_->input().KeyDown(key);
  StepFrames(1);
  engine_->input().KeyUp(key);
  engine_->input().KeyUp(modifier);
  StepFrames(1);
}

void EngineFixture::MoveMouse(Vector2 screenPoint) {
  engine_->input().MouseMove(screenPoint);
  StepFrames(1);
}

// At least one step is made, which also avoids dividing by zero. From x 0 to 100 in 4 steps the
// finger moves to 25, 50, 75 and 100, taking six frames with the touch and the release.
void EngineFixture::Drag(Vector2 from, Vector2 to, int32_t steps, int32_t fingerId) {
  if (steps < 1) steps = 1;
  engine_->input().TouchBegin(fingerId, from);
  StepFrames(1);
  for (int32_t i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    engine_->input().TouchMove(fingerId, from + (to - from) * t);
    StepFrames(1);
  }
  engine_->input().TouchEnd(fingerId);
  StepFrames(1);
}

// Fingers 0 and 1 lie on a horizontal line, each half the distance from the centre. Going from 100
// to 200 in 2 steps, the offsets are 50 at the touch, then 75 and 100.
void EngineFixture::Pinch(Vector2 centre, float fromDistance, float toDistance, int32_t steps) {
  if (steps < 1) steps = 1;
  const Vector2 half(fromDistance * 0.5f, 0.0f);
  engine_->input().TouchBegin(0, centre - half);
  engine_->input().TouchBegin(1, centre + half);
  StepFrames(1);
  for (int32_t i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const Vector2 offset((fromDistance + (toDistance - fromDistance) * t) * 0.5f, 0.0f);
    engine_->input().TouchMove(0, centre - offset);
    engine_->input().TouchMove(1, centre + offset);
    StepFrames(1);
  }
  engine_->input().TouchEnd(0);
  engine_->input().TouchEnd(1);
  StepFrames(1);
}

void EngineFixture::Hold(Vector2 screenPoint, double seconds, int32_t fingerId) {
  engine_->input().TouchBegin(fingerId, screenPoint);
  StepFrames(1);
  // The frame already stepped counts toward the hold, so only the rest is added; a shorter hold
  // still lasts that one frame.
  if (seconds > kFrame) StepSeconds(seconds - kFrame);
  engine_->input().TouchEnd(fingerId);
  StepFrames(1);
}

void EngineFixture::SetScreen(int32_t width, int32_t height, float dpi) {
  engine_->screen().dpi = dpi;
  engine_->screen().Resize(width, height);
}

void EngineFixture::SetSafeArea(Rect safeArea) {
  engine_->screen().safeArea = safeArea;
  engine_->screen().safeAreaSet = true;
}

void EngineFixture::Scroll(Vector2 screenPoint, Vector2 delta) {
  engine_->input().MouseMove(screenPoint);
  engine_->input().Scroll(delta);
  StepFrames(1);
}

// A failed ASSERT returns from this function only, and the calling test runs on. Use
// StepUntilWithin where the caller must act on the outcome.
void EngineFixture::StepUntil(const std::function<bool()>& condition,
                              std::chrono::seconds limitAfter) {
  ASSERT_TRUE(StepUntilWithin(condition, limitAfter)) << "the condition never held";
}

bool EngineFixture::StepUntilWithin(const std::function<bool()>& condition,
                                    std::chrono::seconds limitAfter) {
  // The limit is real time, not game time. The condition is checked first, so one that already
  // holds steps no frame, and the short sleep gives work on other threads time to finish.
  const auto limit = std::chrono::steady_clock::now() + limitAfter;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= limit) return false;
    StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::optional<Vector2> EngineFixture::PathCenter(std::string_view path) {
  const Ref<GameObject> go = GameObject::Find(path);
  if (!go) return std::nullopt;
  const Ref<RectTransform> rect = go->transform().As<RectTransform>();
  if (!rect) return std::nullopt;
  std::array<Vector3, 4> corners;
  rect->GetWorldCorners(corners);
  // Corners 0 and 2 are opposite: (100, 100) and (300, 180) give (200, 140). The result is a
  // screen point only where world units are screen pixels, as on an overlay canvas.
  return Vector2{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

void EngineFixture::ClickPath(std::string_view path) {
  const std::optional<Vector2> center = PathCenter(path);
  // Returns before the empty optional could be dereferenced.
  ASSERT_TRUE(center.has_value()) << "no active object with a rectangle at " << path;
  Click(*center);
}

void EngineFixture::TapPath(std::string_view path, int32_t fingerId) {
  const std::optional<Vector2> center = PathCenter(path);
  ASSERT_TRUE(center.has_value()) << "no active object with a rectangle at " << path;
  Tap(*center, fingerId);
}

void EngineFixture::StepUntilScene(std::string_view sceneName) {
  StepUntil([&] { return SceneManager::GetActiveScene().name() == sceneName; });
}

void EngineFixture::WriteData(const std::string& relativePath, std::string_view content) const {
  const std::filesystem::path file = dataRoot_ / relativePath;
  // Opening the stream creates no folders, so missing ones are made first. An existing file is
  // replaced.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

}  // namespace platform::engine
