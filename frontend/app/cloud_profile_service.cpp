/*
 * Moves the player's local state to the online service and back. Upload collects a bundle from
 * SaveManager, prepares it and posts the bytes; Compare fetches the cloud copy, decodes it and
 * applies it through a store adapter over SaveManager. The adapter can itself start an upload, so
 * a comparison may lead back into the upload path. Prepare has to run before the post, and a
 * failed post needs the previous stamp, which stays in the service until then.
 */
#include "frontend/app/cloud_profile_service.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "base/date_time.h"
#include "base/logging.h"
#include "frontend/app/cloud_upload.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/save_manager.h"
#include "platform/engine/core/debug.h"
#include "simulation/core/base64.h"

namespace frontend {
namespace {

base::LoggerPtr CloudProfileServiceLog() { return base::GetLogger("CloudProfileService"); }

// Whole milliseconds only: the cast cuts off any finer part of the clock's reading.
base::DateTime UtcNow() {
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
  return base::DateTime::FromUnixMilliseconds(milliseconds);
}

// Holds no state and forwards to SaveManager, so the apply steps depend only on the
// ProfileApplyStore interface.
class SaveManagerStore final : public ProfileApplyStore {
 public:
  void SaveProfileRecord(const SaveProfile& profile) override {
    SaveManager::SaveProfileRecord(profile);
  }
  bool SaveExists(std::string_view name) override { return SaveManager::SaveExists(name); }
  std::optional<SaveGame> LoadSaveGame(std::string_view name) override {
    return SaveManager::LoadSaveGame(name);
  }
  void StoreSaveGame(const SaveGame& game, std::string_view name) override {
    SaveManager::StoreSaveGame(game, name);
  }
  bool SlotExists(int32_t slot) override { return SaveManager::SlotExists(slot); }
  SaveGame LoadSlot(int32_t slot) override { return SaveManager::LoadSlot(slot); }
  void SaveSlot(const SaveGame& game, int32_t slot) override {
    // The interface returns nothing, so the apply step cannot wait for the save's promise; Done
    // ends the chain here.
    SaveManager::SaveSlot(game, slot, false).Done();
  }
  bool SlotFileExists(int32_t kind) override { return SaveManager::SlotFileExists(kind); }
  std::optional<SlotInfo> LoadSlotInfo(int32_t kind) override {
    return SaveManager::LoadSlotInfo(kind);
  }
  void SaveSlotInfo(const SlotInfo& info) override { SaveManager::SaveSlotInfo(info); }
  void SaveUnlockRecord(const UnlockRecord& record) override {
    SaveManager::SaveUnlockRecord(record);
  }
  void StartUpload() override {
    // Nobody waits for this upload, so its rejection is dropped here. When the post fails, Upload
    // has already put the previous stamp back.
    CloudProfileService::Instance().Upload().Catch([](const std::exception_ptr&) {});
  }
};

// An exception_ptr does not reveal its type, so it is rethrown to reach the std::exception that
// LogException takes; anything else gets a plain line. The cloud profile tests search the log for
// part of the first message.
void LogFailure(const std::exception_ptr& error) {
  CloudProfileServiceLog()->error("the cloud profile could not be compared");
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    platform::engine::Debug::LogException(e);
  } catch (...) {
    CloudProfileServiceLog()->error("unknown exception");
  }
}

}  // namespace

CloudProfileService& CloudProfileService::Instance() {
  // Allocated once and never deleted, so no destructor runs at process exit while something may
  // still use it.
  static CloudProfileService* instance = new CloudProfileService();
  return *instance;
}

ProfileApplyStore& CloudProfileService::SaveStore() {
  static SaveManagerStore store;
  return store;
}

Promise<HttpResponse> CloudProfileService::Upload() {
  try {
    Prepare(SaveManager::CollectProfileBundle(UtcNow()));
    return OnlineService::Instance()->PostD(Bytes).Then(
        [](const HttpResponse& response) { return Promise<HttpResponse>::Resolved(response); },
        [this](const std::exception_ptr& error) {
          // The stamp goes back before the rejection is passed on, so a caller that sees the
          // failure also sees the old stamp.
          RestoreSaveTime();
          return Promise<HttpResponse>::Rejected(error);
        });
  } catch (...) {
    return Promise<HttpResponse>::Rejected(std::current_exception());
  }
}

void CloudProfileService::RestoreSaveTime() {
  SaveProfile& profile = SaveProfile::Current();
  profile.Stamp = PreviousTime;
  SaveManager::SaveProfileRecord(profile);
}

Promise<ProfileApplyResult> CloudProfileService::Compare(bool force) {
  try {
    CloudProfileServiceLog()->info("comparing the cloud profile");
    // The callbacks hold copies of this promise, and settling a copy settles the one returned
    // below.
    Promise<ProfileApplyResult> result;
    OnlineService::Instance()->GetQ().Then(
        [this, force, result](const nlohmann::json& reply) {
          try {
            // Stays as it is when the reply has no usable bundle, so such a reply ends as applied
            // with nothing changed.
            ProfileApplyResult outcome = ProfileApplyResult::Applied();
            const std::string member(OnlineServiceProtocol::Json::kProfileData);
            // The order matters: a null reply stops at the first test, and at() is reached only
            // once the member is known to exist.
            if (reply.is_object() && reply.contains(member) && reply.at(member).is_string()) {
              const std::vector<uint8_t> bytes =
                  simulation::Base64::Decode(reply.at(member).get<std::string>());
              if (ReadBundle(bytes)) outcome = ApplyDownloaded(force, SaveStore());
            }
            result.Resolve(outcome);
          } catch (...) {
            // Takes in errors from decoding, reading and applying alike, and settles the result so
            // that the caller is not left waiting.
            LogFailure(std::current_exception());
            result.Resolve(ProfileApplyResult::Second());
          }
        },
        [result](const std::exception_ptr& error) {
          LogFailure(error);
          result.Resolve(ProfileApplyResult::Second());
        });
    return result;
  } catch (...) {
    return Promise<ProfileApplyResult>::Rejected(std::current_exception());
  }
}

}  // namespace frontend
