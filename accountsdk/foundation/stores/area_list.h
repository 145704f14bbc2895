#pragma once

// Where the area-code list is found: the downloaded copy "area/area.json" under the
// application's documents, else the built-in copy in the SDK's resource bundle. The area-list
// download (the UI kit's AreaManager) writes the downloaded copy at the same path.
//
//   std::filesystem::path p = AreaList::DownloadedPath();        // whether or not it exists
//   std::string file = AreaList::DownloadedFilePathIfExists();   // "" before the first download

#include <filesystem>
#include <optional>
#include <string>

namespace accountsdk {

class AreaList {
 public:
  static constexpr const char* kFolderName = "area";
  static constexpr const char* kFileName = "area.json";
  // The built-in copy: a resource of the application's bundle.
  static constexpr const char* kBuiltInResource = "quorvelbundle.bundle/Contents/Resources/area";
  static constexpr const char* kBuiltInType = "json";

  static std::filesystem::path DownloadedPath();
  static std::string DownloadedFilePathIfExists();
  // The built-in copy's path, when the bundle has it.
  static std::optional<std::filesystem::path> BuiltInPath();
};

}  // namespace accountsdk
