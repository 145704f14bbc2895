/*
 * Asks for a replay id in a popup, downloads that replay and puts it to use: one tool launches it
 * as a challenge, the other writes its commands to a text file. Ask shows the popup, whose first
 * button calls OnIdEntered; that parses the id, fetches the reply, reads it and hands the result
 * to the tool's own Use. The busy object is shown from just before the request until it has ended.
 */
#include "frontend/menus/replay_download_tools.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

#include "base/atomic_file.h"
#include "frontend/app/level_launch_info.h"
#include "frontend/app/online_service.h"
#include "frontend/app/reply_reader.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/level/developer_tools.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/level_config.h"

namespace frontend {

using namespace platform::engine;

namespace {

// Until the localization is loaded, the key itself is shown, so the popup still has text.
std::string DownloadText(const char* key) {
  return Localization::IsLoaded() ? Localization::Get(key) : key;
}

}  // namespace

DownloadedReplay ReadDownloadedReplay(const nlohmann::json& reply) {
  const ReplyReader reader(reply, "StoredReplay");
  const nlohmann::json* entryJson = reader.Object("Entry");
  if (entryJson == nullptr) throw std::invalid_argument("StoredReplay.Entry is missing");
  DownloadedReplay replay = ReadReplayEntry(*entryJson, "StoredReplay.Entry");
  // Filled in last, because ReadReplayEntry returns a new replay without commands.
  replay.Commands = simulation::BinaryRecordIO::DecodeCommandLog(reader.Text("CommandLog"));
  return replay;
}

// The record name serves as the path in error texts: "StoredReplay.Entry" leads to
// "StoredReplay.Entry.Level is missing". Commands stays empty for the caller to fill.
DownloadedReplay ReadReplayEntry(const nlohmann::json& entryJson, std::string_view record) {
  const ReplyReader entry(entryJson, record);
  DownloadedReplay replay;
  replay.Slot = entry.Int<int32_t>("Slot");
  replay.ConfigJson = entry.Text("Config");
  replay.SeedRecord = entry.Text("SeedRecord");
  const std::string levelRecord = std::string(record) + ".Level";
  const nlohmann::json* levelJson = entry.Object("Level");
  if (levelJson == nullptr) throw std::invalid_argument(levelRecord + " is missing");
  const ReplyReader level(*levelJson, levelRecord);
  replay.Level.Seed = level.Int<uint64_t>("Seed");
  replay.Level.BackgroundName = level.Text("BackgroundName");
  replay.Level.FirstStoreAmount = level.Int<int32_t>("FirstStoreAmount");
  replay.Level.SecondStoreAmount = level.Int<int32_t>("SecondStoreAmount");
  replay.Level.RockClusterCount = level.Int<int32_t>("RockClusterCount");
  replay.Level.LavaWellCount = level.Int<int32_t>("LavaWellCount");
  replay.Level.StartMoney = level.Int<int32_t>("StartMoney");
  return replay;
}

// Accepts plain digits that fit an int32_t: "007" gives 7, while "", "-5", " 7" and "12a" give
// nothing. The loop is what refuses the minus sign, which from_chars would take; from_chars in
// turn refuses 2147483648 as out of range.
std::optional<int32_t> ParseReplayId(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int32_t id = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return id;
}

void ReplayDownloadTool::Ask() {
  if (!DeveloperToolsEnabled()) return;
  GlobalPopupArgs args;
  args.Title = DownloadText(kTitleKey);
  args.Message = DownloadText(MessageKey());
  args.FirstButtonText = DownloadText(kButtonKey);
  args.ThirdButtonText = DownloadText(kInputLabelKey);
  args.ShowFirstButton = true;
  args.ShowThirdButton = true;
  args.ShowInput = true;
  const Ref<ReplayDownloadTool> self(this);
  // The popup may outlast the tool, so the reference is checked when the button is pressed.
  args.OnFirst = [self](const std::string& text) {
    if (self) self->OnIdEntered(text);
  };
  GlobalPopup::Show(std::move(args));
}

void ReplayDownloadTool::SetBusy(bool busy) {
  if (busyObject) busyObject->SetActive(busy);
}

Promise<> ReplayDownloadTool::OnIdEntered(const std::string& text) {
  // The id is read before anything shows or is sent.
  const std::optional<int32_t> id = ParseReplayId(text);
  if (!id) {
    SetBusy(false);
    GlobalPopup::ShowMessage(DownloadText(kBadIdKey) + " \"" + text + "\"");
    // The popup tells the player; the rejected promise tells the caller that no request was made.
    return Promise<>::Rejected(
        std::make_exception_ptr(std::invalid_argument("not a replay id: " + text)));
  }
  const Ref<OnlineService> service = OnlineService::Instance();
  if (!service)
    return Promise<>::Rejected(std::make_exception_ptr(std::logic_error("no online service")));
  // Set only after the early returns, so none of them leaves the busy object showing.
  SetBusy(true);
  const Ref<ReplayDownloadTool> self(this);
  const int32_t replayId = *id;
  return service->GetByIdAlt(replayId)
      .Then([self, replayId](const nlohmann::json& reply) {
        // Read before the tool is checked or used, so Use only gets a replay that was read to the
        // end.
        const DownloadedReplay replay = ReadDownloadedReplay(reply);
        if (self) self->Use(replayId, replay);
      })
      .Finally([self] {
        // Finally runs after success and failure alike, including an exception thrown while
        // reading or in Use.
        if (self) self->SetBusy(false);
      });
}

void ReplayLoaderTool::Use(int32_t, const DownloadedReplay& replay) {
  // Parsed ahead of the launch call, so a configuration that throws here launches nothing.
  const simulation::LevelConfig config = simulation::LevelConfig::FromJson(replay.ConfigJson);
  SceneLoader::LaunchSeedChallenge(
      replay.Slot, replay.Level.ToLevelSetup(), config, replay.Commands, replay.SeedRecord,
      LevelLaunchInfo::CreateFree("", base::DateTime(), base::DateTime()));
}

// The name depends on the id alone, for example replay_7.txt, so dumping a replay again goes to
// the same file.
std::filesystem::path ReplayDumpTool::DumpPath(int32_t id) {
  return std::filesystem::path(Application::persistentDataPath()) / kFolder /
         ("replay_" + std::to_string(id) + ".txt");
}

// One line for each command: a Tick of 10 and a Code of 1 give "10 1". No commands give an empty
// text.
std::string ReplayDumpTool::DumpText(const std::vector<simulation::RecordedCommand>& commands) {
  std::string text;
  for (const simulation::RecordedCommand& c : commands) {
    text += std::to_string(c.Tick) + " " + std::to_string(c.Code) + "\n";
  }
  return text;
}

void ReplayDumpTool::Use(int32_t id, const DownloadedReplay& replay) {
  const std::filesystem::path path = DumpPath(id);
  std::error_code error;
  // With an error_code this call does not throw, for example when the folder cannot be made, and
  // control goes on to the write.
  std::filesystem::create_directories(path.parent_path(), error);
  base::WriteFileAtomically(path, DumpText(replay.Commands));
  Debug::Log("ReplayDumpTool: the commands of replay " + std::to_string(id) + " are in " +
             path.string());
}

}  // namespace frontend
