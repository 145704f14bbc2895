#pragma once

// The application's bundle of read-only resources, rooted at <resource root>/bundle (see
// Settings::ResourceRoot): resource files, nested bundles, the information table Info.json and
// localized string tables <code>.lproj/<table>.json (objects of key → text).
//
//   auto area = Bundle::Main().PathForResource(
//       "quorvelbundle.bundle/Contents/Resources/area", "json");
//   auto sdk = Bundle::Main().Nested("quorvelbundle.bundle");
//   sdk->LocalizedString("QVHttpErrorCode", "Localizable", "zh-Hans", "");
//
// A missing lproj folder gives nothing; a key missing from the table gives `dflt`, or the key
// itself when `dflt` is empty. Thread-safe.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/types.h"

namespace platform::phone {

class Bundle {
 public:
  static const Bundle& Main();
  explicit Bundle(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }
  // <root>/<name>.<type> (no dot when `type` is empty), when that file exists.
  std::optional<std::filesystem::path> PathForResource(std::string_view name,
                                                       std::string_view type) const;
  // The bundle in the folder <root>/<name>, when it exists.
  std::optional<Bundle> Nested(std::string_view name) const;
  // A text of Info.json.
  std::optional<std::string> InfoString(std::string_view key) const;
  std::optional<std::string> LocalizedString(std::string_view key, std::string_view table,
                                             std::string_view lproj, std::string_view dflt) const;

 private:
  struct Cache {
    std::mutex mutex;
    std::map<std::filesystem::path, std::optional<Value>> files;
  };
  const std::optional<Value>& LoadJson(const std::filesystem::path& path) const;

  std::filesystem::path root_;
  std::shared_ptr<Cache> cache_;
};

}  // namespace platform::phone
