#pragma once

// Where the area-code list is found: the downloaded copy "area/area.json" under the
// application's documents, else the built-in copy in the SDK's resource bundle. The area-list
// download (the UI kit's AreaManager) writes the downloaded copy at the same path.
//
//   std::filesystem::path p = AreaList::DownloadedPath();        // whether or not it exists
//   std::string file = AreaList::DownloadedFilePathIfExists();   // "" before the first download
//   auto entries = AreaList::Entries();                           // parsed once, then cached
//
// Readers take the downloaded copy when it exists (its malformed entries skipped), else the
// built-in one. The parsed list is kept until the file read changes (path, size or time) or
// Invalidate is called, so lookups per keystroke never re-read the file. A download is only
// written when Validate accepts it, so a broken download never replaces a good list. Any
// thread.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace accountsdk {

struct AreaEntry {
  // The calling code's digits, without "+".
  std::string area;
  std::string name;
  friend bool operator==(const AreaEntry&, const AreaEntry&) = default;
};

class AreaList {
 public:
  // Larger files are no area list.
  static constexpr std::size_t kMaxBytes = 4 << 20;
  static constexpr const char* kFolderName = "area";
  static constexpr const char* kFileName = "area.json";
  // The built-in copy: a resource of the application's bundle.
  static constexpr const char* kBuiltInResource = "quorvelbundle.bundle/Contents/Resources/area";
  static constexpr const char* kBuiltInType = "json";

  static std::filesystem::path DownloadedPath();
  static std::string DownloadedFilePathIfExists();
  // The built-in copy's path, when the bundle has it.
  static std::optional<std::filesystem::path> BuiltInPath();

  // The list readers use, in file order (never null; empty when no file reads).
  static std::shared_ptr<const std::vector<AreaEntry>> Entries();
  static void Invalidate();
  // The entries of a list text: the objects whose "area" and "name" are texts.
  static std::vector<AreaEntry> Parse(std::string_view text);
  // A list worth storing: a JSON array of at least one entry, each an object whose "area" is
  // 1 to 6 digits and whose "name" is a non-empty text.
  static bool Validate(std::string_view text);
};

}  // namespace accountsdk
