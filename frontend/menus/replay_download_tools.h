#pragma once

// Two developer tools of the menu that fetch a stored replay from the online service by its
// numeric id (asked for in the shared popup): ReplayLoaderTool plays it, ReplayDumpTool writes its
// commands (one "tick code" line each) to replay_dumps/replay_<id>.txt in the application's data
// folder. The busy object shows while the request runs and is hidden on every path; an id that is
// not a whole number sends nothing. Developer builds only.
//
// The reply ({"CommandLog": Base64 text, "Entry": {"Slot", "Config": JSON text, "SeedRecord",
// "Level": {the seed entry's fields by name}}}) is read field by field, its command log through
// the bounded decoder and its configuration through the configuration reader.
//
//   tool->busyObject = spinner;
//   tool->Ask();                 // the popup; its first button runs OnIdEntered
//
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/util/promise.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "simulation/model/recorded_command.h"
#include "simulation/model/service_records.h"

namespace frontend {

struct DownloadedReplay {
  std::vector<simulation::RecordedCommand> Commands;
  int32_t Slot = 0;
  simulation::LevelSeedEntry Level;
  std::string ConfigJson;
  std::string SeedRecord;
};

// std::invalid_argument naming the field for a reply of another form.
DownloadedReplay ReadDownloadedReplay(const nlohmann::json& reply);
// The level entry of a replay or of a challenge definition (no commands): Slot, Config,
// SeedRecord and Level; `record` names it in the errors.
DownloadedReplay ReadReplayEntry(const nlohmann::json& entry, std::string_view record);
// A whole number 0..2^31-1 written in decimal digits only; nothing otherwise.
std::optional<int32_t> ParseReplayId(std::string_view text);

class ReplayDownloadTool : public platform::engine::MonoBehaviour {
 public:
  // Popup texts (localisation keys).
  static constexpr const char* kTitleKey = "debug.replay_tool.title";
  static constexpr const char* kButtonKey = "debug.replay_tool.fetch";
  static constexpr const char* kInputLabelKey = "debug.replay_tool.id";
  static constexpr const char* kBadIdKey = "debug.replay_tool.bad_id";

  platform::engine::Ref<platform::engine::GameObject> busyObject;

  void Ask();
  // Fetches the replay of the entered id; the promise settles after the tool's work.
  Promise<> OnIdEntered(const std::string& text);

 protected:
  virtual const char* MessageKey() const = 0;
  virtual void Use(int32_t id, const DownloadedReplay& replay) = 0;

 private:
  void SetBusy(bool busy);
};

class ReplayLoaderTool final : public ReplayDownloadTool {
 public:
  ENGINE_COMPONENT(ReplayLoaderTool);
  static constexpr const char* kMessageKey = "debug.replay_loader.message";

 protected:
  const char* MessageKey() const override { return kMessageKey; }
  void Use(int32_t id, const DownloadedReplay& replay) override;
};

class ReplayDumpTool final : public ReplayDownloadTool {
 public:
  ENGINE_COMPONENT(ReplayDumpTool);
  static constexpr const char* kMessageKey = "debug.replay_dump.message";
  static constexpr const char* kFolder = "replay_dumps";

  static std::filesystem::path DumpPath(int32_t id);
  static std::string DumpText(const std::vector<simulation::RecordedCommand>& commands);

 protected:
  const char* MessageKey() const override { return kMessageKey; }
  void Use(int32_t id, const DownloadedReplay& replay) override;
};

}  // namespace frontend
