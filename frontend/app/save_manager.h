#pragma once

// The save-file store's file of the signed-in online user: one record in the global online
// folder under the persistent data path, with its backup copy, owner-only (0600: the record holds
// the session token and the password digest).
//
//   SaveManager::SaveOnlineUser(service->User());
//   std::optional<OnlineLoginRecord> stored = SaveManager::LoadOnlineUser();
//
// Errors never escape: a record that cannot be written is logged, one that cannot be read gives
// nothing (after the backup was tried). Main thread only.

#include <filesystem>
#include <optional>

#include "frontend/core/online_login_record.h"

namespace frontend {

class SaveManager {
 public:
  static constexpr const char* kOnlineFolder = "online";
  static constexpr const char* kOnlineUserFile = "user.sav";

  static std::filesystem::path OnlineUserPath();
  static void SaveOnlineUser(const OnlineLoginRecord& user);
  static std::optional<OnlineLoginRecord> LoadOnlineUser();
};

}  // namespace frontend
