/*
 * Turns replay preview data into JSON text and back, and turns a payload into the record that a
 * replay plays. The small readers test a value's type and range before converting it, and Fail
 * turns a rejected value into an exception that names its key. ToJson and FillFromJson mirror each
 * other, with the recording nested as a document that its own class writes and reads. A missing
 * recording is an ordinary state here: it is written as null and gives an empty background name or
 * a default record.
 */
#include "frontend/ui/widgets/replay_preview_data.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace frontend {
namespace {

using Json = nlohmann::ordered_json;

// Never returns, so the code after a failed check can rely on the check having passed.
[[noreturn]] void Fail(std::string_view key, std::string_view why) {
  throw ReplayPreviewDataException("replay preview: \"" + std::string(key) + "\" " +
                                   std::string(why));
}

int32_t ReadInt(const Json& value, std::string_view key) {
  if (!value.is_number_integer()) Fail(key, "is not a whole number");
  // The parser stores non-negative whole numbers as unsigned, and these are compared before any
  // signed conversion: 2147483648 fails here instead of wrapping to a negative number. A value
  // written as 1.0 is a float and was already refused above.
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      Fail(key, "is out of range");
    }
    return static_cast<int32_t>(value.get<uint64_t>());
  }
  const int64_t v = value.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    Fail(key, "is out of range");
  }
  return static_cast<int32_t>(v);
}

float ReadFloat(const Json& value, std::string_view key) {
  if (!value.is_number()) Fail(key, "is not a number");
  const double v = value.get<double>();
  // Stated as what must hold and then negated, so that NaN, which fails both comparisons, is
  // refused too. 1e39 fits a double but not a float and fails here.
  if (!(v >= -std::numeric_limits<float>::max() && v <= std::numeric_limits<float>::max())) {
    Fail(key, "is out of range");
  }
  return static_cast<float>(v);
}

bool ReadBool(const Json& value, std::string_view key) {
  if (!value.is_boolean()) Fail(key, "is not true or false");
  return value.get<bool>();
}

}  // namespace

std::string ReplayPayload::BackgroundName() const {
  return recording != nullptr ? recording->Setup.BackgroundName : std::string();
}

ReplayRecord ReplayPayload::ToReplayRecord() const {
  ReplayRecord record;
  if (recording == nullptr) return record;
  // A negative tick counts as 0, so commands at tick 0 are still kept.
  record.EndTick = std::max(replayTick, 0);
  for (const simulation::RecordedCommand& c : recording->Commands) {
    // The end tick is included: with a replay tick of 900 a command at 900 stays and one at 901 is
    // left out. The whole list is tested, so its order does not matter here.
    if (c.Tick <= record.EndTick) record.Commands.push_back(c);
  }
  record.LaunchSlot = recording->ContractPrice;
  record.LevelSetup = recording->Setup;
  record.Seed = recording->Setup.Seed;
  return record;
}

std::string ReplayPreviewData::ToJson() const {
  Json j;
  if (empty()) {
    j["replay"] = nullptr;
  } else {
    // Write gives text; parsing it nests the recording as JSON values rather than as one long
    // escaped string.
    j["replay"] = {{"recording", Json::parse(replay->recording->Write())},
                   {"replayTick", replay->replayTick}};
  }
  j["rangeStart"] = rangeStart;
  j["rangeEnd"] = rangeEnd;
  j["centre"] = {centre.x, centre.y};
  j["zoom"] = zoom;
  j["optionA"] = optionA;
  j["optionB"] = optionB;
  j["speed"] = speed;
  return j.dump(2) + "\n";
}

// GCC 12, inlining the copy and the moves of `next` (ThreadSanitizer build, combined batch), takes
// the engaged optional's payload for uninitialised; it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void ReplayPreviewData::FillFromJson(std::string_view text) {
  // Tested before parsing, so an oversized text is never parsed.
  if (text.size() > kMaxJsonBytes) Fail("(text)", "is too long");
  const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a parse error gives a discarded value, which is not an object, so
  // malformed JSON ends here too.
  if (!j.is_object()) Fail("(text)", "is not a JSON object");
  // Everything is read first, so that a bad text changes nothing.
  ReplayPreviewData next = *this;
  // An absent key keeps the current replay, while an explicit null removes it.
  if (const auto it = j.find("replay"); it != j.end()) {
    if (it->is_null()) {
      next.replay.reset();
    } else {
      // Both keys are needed even to change only the tick, because the payload is built anew.
      if (!it->is_object() || !it->contains("recording") || !it->contains("replayTick")) {
        Fail("replay", "needs \"recording\" and \"replayTick\"");
      }
      ReplayPayload payload;
      try {
        payload.recording = std::make_shared<const simulation::RecordedLevel>(
            simulation::RecordedLevel::Read(it->at("recording").dump()));
      } catch (const simulation::RecordedLevelException& e) {
        Fail("replay", std::string("holds no recorded level: ") + e.what());
      }
      payload.replayTick = ReadInt(it->at("replayTick"), "replayTick");
      next.replay = std::move(payload);
    }
  }
  if (const auto it = j.find("rangeStart"); it != j.end())
    next.rangeStart = ReadInt(*it, "rangeStart");
  if (const auto it = j.find("rangeEnd"); it != j.end()) next.rangeEnd = ReadInt(*it, "rangeEnd");
  if (const auto it = j.find("centre"); it != j.end()) {
    // The size is settled first because indexing a const JSON array past its end is undefined.
    if (!it->is_array() || it->size() != 2) Fail("centre", "is not a pair of numbers");
    next.centre = {ReadFloat((*it)[0], "centre"), ReadFloat((*it)[1], "centre")};
  }
  if (const auto it = j.find("zoom"); it != j.end()) next.zoom = ReadFloat(*it, "zoom");
  if (const auto it = j.find("optionA"); it != j.end()) next.optionA = ReadBool(*it, "optionA");
  if (const auto it = j.find("optionB"); it != j.end()) next.optionB = ReadBool(*it, "optionB");
  if (const auto it = j.find("speed"); it != j.end()) next.speed = ReadFloat(*it, "speed");
  *this = std::move(next);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace frontend
