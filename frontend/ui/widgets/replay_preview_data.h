#pragma once

// What a replay preview shows: a recorded level replayed up to its replay tick, shown from
// rangeStart and started again at rangeEnd, through a camera at centre with zoom times the
// level camera's base size, at speed times normal time.
//
//   auto data = std::make_shared<ReplayPreviewData>();
//   data->replay = ReplayPayload{recording, recording->EndTick};
//   data->rangeEnd = 600;
//   image->SetTarget(data);
//
// The JSON form (the frame editor's files):
//   {"replay": {"recording": <the recorded level's document>, "replayTick": 900} or null,
//    "rangeStart": 0, "rangeEnd": 600, "centre": [0.0, 12.5], "zoom": 1.0,
//    "optionA": false, "optionB": false, "speed": 1.0}
// Reading fills only the fields the text names; a text of the wrong form throws
// ReplayPreviewDataException naming the key.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frontend/core/replay_record.h"
#include "platform/engine/core/vector2.h"
#include "simulation/level/recorded_level.h"

namespace frontend {

class ReplayPreviewDataException : public std::runtime_error {
 public:
  explicit ReplayPreviewDataException(const std::string& message) : std::runtime_error(message) {}
};

struct ReplayPayload {
  std::shared_ptr<const simulation::RecordedLevel> recording;
  // The tick the level is replayed to.
  int32_t replayTick = 0;

  // The background of the recorded level's set-up ("" without a recording).
  std::string BackgroundName() const;
  // The record the level script's viewer show plays: the commands up to the replay tick, the
  // set-up and the recording's contract price as its launch slot.
  ReplayRecord ToReplayRecord() const;
};

struct ReplayPreviewData {
  static constexpr std::size_t kMaxJsonBytes = simulation::RecordedLevel::MaxTextBytes;

  std::optional<ReplayPayload> replay;
  int32_t rangeStart = 0;
  int32_t rangeEnd = 0;
  platform::engine::Vector2 centre;
  float zoom = 0.0f;
  // The preview level shows its set-up object exactly when set.
  bool optionA = false;
  // Kept for the editor; the preview does not read it.
  bool optionB = false;
  float speed = 1.0f;

  bool empty() const { return !replay.has_value() || replay->recording == nullptr; }

  std::string ToJson() const;
  // Overwrites the fields the text names.
  void FillFromJson(std::string_view text);
};

}  // namespace frontend
