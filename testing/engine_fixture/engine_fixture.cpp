#include "testing/engine_fixture/engine_fixture.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace platform::engine {

EngineFixture::EngineFixture() {
  std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  dataRoot_ = root_ / "data";
  userRoot_ = root_ / "user";
  std::filesystem::create_directories(dataRoot_);
  std::filesystem::create_directories(userRoot_);
  config.userRoot = userRoot_;
  config.dataRoot = dataRoot_;
  engine_ = std::make_unique<Engine>(config);
  logs_ = std::make_unique<LogCapture>();
}

EngineFixture::~EngineFixture() {
  logs_.reset();
  engine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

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

void EngineFixture::Scroll(Vector2 screenPoint, Vector2 delta) {
  engine_->input().MouseMove(screenPoint);
  engine_->input().Scroll(delta);
  StepFrames(1);
}

void EngineFixture::StepUntil(const std::function<bool()>& condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the condition never held";
    StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void EngineFixture::WriteData(const std::string& relativePath, std::string_view content) const {
  const std::filesystem::path file = dataRoot_ / relativePath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

}  // namespace platform::engine
