#pragma once

// BuildConfig: what this build is: its build number, a second number, the data version of the
// game data shipped with it and the build tag; and the data version that the online service
// reports at start, with the test of the two against each other.
//
//   int32_t build = BuildConfig::BuildNumber();       // loads data/Build/BuildConfig.asset.json
//   BuildConfig::SetStoredDataVersion(reply.dataVersion);
//   if (!BuildConfig::CheckDataVersion()) return;     // logged, and the player told
//
// The numbers come from one data asset (BuildConfigAsset, kAssetPath) read on the first read of
// a number or the tag; a missing asset throws BuildConfigException from that read and changes
// nothing, so the next read tries again. The stored data version is -1 until the online service
// reports one, and reading or writing it never loads the asset. The state belongs to the running
// engine. Main thread only.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/scriptable_object.h"

namespace frontend {

// The data asset of the build's numbers.
struct BuildConfigAsset final : platform::engine::ScriptableObject {
  int32_t BuildNumber = 0;
  int32_t SecondNumber = 0;
  int32_t DataVersion = 0;
  bool DeveloperBuild = false;

  std::string_view GetTypeName() const override { return "BuildConfigAsset"; }
  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    return std::make_tuple(JsonField("BuildNumber", &BuildConfigAsset::BuildNumber),
                           JsonField("SecondNumber", &BuildConfigAsset::SecondNumber),
                           JsonField("DataVersion", &BuildConfigAsset::DataVersion),
                           JsonField("DeveloperBuild", &BuildConfigAsset::DeveloperBuild));
  }
};

class BuildConfigException : public std::runtime_error {
 public:
  explicit BuildConfigException(const std::string& message) : std::runtime_error(message) {}
};

class BuildConfig {
 public:
  // The resource path of the asset.
  static constexpr std::string_view kAssetPath = "Build/BuildConfig";
  // The build tag: the text the online service's request paths carry for this build.
  static constexpr std::string_view kBuildTag = "ios";
  // The notice shown when the game data is not the version the online service has.
  static constexpr std::string_view kDataVersionNoticeKey = "popup.data_version.outdated";

  // Reads the asset into the numbers and sets the build tag. Throws BuildConfigException when
  // the asset is missing (nothing changes then).
  static void Load();
  static int32_t BuildNumber();
  static int32_t SecondNumber();
  static int32_t DataVersion();
  // A build for the game's developers: the tools a player must not reach (the server choice,
  // opening files, flipping service flags) are on only here.
  static bool IsDeveloperBuild();
  static const std::string& BuildTag();
  static int32_t StoredDataVersion();
  static void SetStoredDataVersion(int32_t version);
  // True when the data version equals the stored one; else logs both, shows the notice and
  // gives false.
  static bool CheckDataVersion();
};

}  // namespace frontend
