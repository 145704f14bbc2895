#pragma once

// The application's files under one data root, as a phone lays them out:
//
//   <root>/app/Documents, app/Library/Preferences, app/Library/Caches, app/tmp
//   <root>/keychain          (0700: the keychain's items, owner-only)
//
// The root is $PHONE_DATA_ROOT, else $XDG_DATA_HOME/<app id>, else ~/.local/share/<app id>
// (the app id is the setting "app.id"); tests give each test a temporary root. `app/` and
// `keychain/` sit side by side so that `SimulateReinstall()` can wipe the application's files
// while keychain items survive, as they do on a phone.

#include <filesystem>
#include <optional>

namespace platform::phone {

class Sandbox {
 public:
  static std::filesystem::path DataRoot();
  static std::filesystem::path Home();
  static std::filesystem::path Documents();
  static std::filesystem::path Preferences();
  static std::filesystem::path Caches();
  static std::filesystem::path Tmp();
  static std::filesystem::path KeychainDir();

  // Creates the folders above when missing. Returns false when one cannot be made.
  static bool EnsureLayout();
  // Drops the user defaults held in memory and every file under app/; keeps keychain/.
  static void SimulateReinstall();
  // Whether `path` lies strictly inside the data root, after resolving symbolic links.
  static bool Contains(const std::filesystem::path& path);

  // nullopt returns to the environment's root.
  static void SetDataRootForTesting(std::optional<std::filesystem::path> root);
};

}  // namespace platform::phone
