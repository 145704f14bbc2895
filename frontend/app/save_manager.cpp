#include "frontend/app/save_manager.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <string>

#include "base/atomic_file.h"
#include "base/logging.h"
#include "frontend/core/save_files.h"
#include "frontend/core/save_record_serializer.h"
#include "platform/engine/core/application.h"

namespace frontend {

std::filesystem::path SaveManager::OnlineUserPath() {
  return std::filesystem::path(platform::engine::Application::persistentDataPath()) /
         kOnlineFolder / kOnlineUserFile;
}

void SaveManager::SaveOnlineUser(const OnlineLoginRecord& user) {
  try {
    const std::filesystem::path path = OnlineUserPath();
    std::string error;
    if (!base::CreateOwnerOnlyDirectories(path.parent_path(), &error)) {
      throw std::runtime_error(error);
    }
    simulation::BinaryWriter writer;
    SaveRecordSerializer::WriteOnlineUser(writer, user);
    base::AtomicWriteOptions options;
    options.permissions = OnlineLoginRecord::FilePermissions;
    SaveFiles::Save(path, writer.Bytes(), &SaveRecordSerializer::ReadOnlineUser, options);
  } catch (const std::exception& e) {
    base::GetLogger("SaveManager")->error("the online user could not be saved: {}", e.what());
  }
}

std::optional<OnlineLoginRecord> SaveManager::LoadOnlineUser() {
  try {
    return SaveFiles::Load(OnlineUserPath(), &SaveRecordSerializer::ReadOnlineUser);
  } catch (const std::exception& e) {
    base::GetLogger("SaveManager")->error("the online user could not be read: {}", e.what());
    return std::nullopt;
  }
}

}  // namespace frontend
