/*
 * Holds the build's numbers and the version the online service reported in one state struct that
 * belongs to the running engine. The getters for the numbers and the tag go through Loaded(),
 * which runs Load() for as long as no tag is set. The stored version is read and written on the
 * state directly, so it needs no asset. CheckDataVersion brings the two sides together and opens
 * the popup when they differ.
 */
#include "frontend/app/build_config.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/resources.h"

namespace frontend {
namespace {

using platform::engine::EngineLocal;
using platform::engine::Ref;
using platform::engine::Resources;

struct BuildConfigState {
  // Empty until loaded.
  std::optional<std::string> buildTag;
  int32_t dataVersion = 0;
  int32_t buildNumber = 0;
  int32_t secondNumber = 0;
  bool developerBuild = false;
  int32_t storedDataVersion = -1;
};

BuildConfigState& BuildConfigLocals() { return EngineLocal<BuildConfigState>::Get(); }

const BuildConfigState& Loaded() {
  BuildConfigState& state = BuildConfigLocals();
  // The tag doubles as the loaded mark. When Load() throws, the tag is still empty and the next
  // getter call comes back here.
  if (!state.buildTag) BuildConfig::Load();
  return state;
}

}  // namespace

void BuildConfig::Load() {
  const Ref<BuildConfigAsset> asset = Resources::Load<BuildConfigAsset>(kAssetPath);
  if (!asset) {
    throw BuildConfigException("the build configuration asset " + std::string(kAssetPath) +
                               " is missing");
  }
  BuildConfigState& state = BuildConfigLocals();
  state.buildNumber = asset->BuildNumber;
  state.secondNumber = asset->SecondNumber;
  state.dataVersion = asset->DataVersion;
  state.developerBuild = asset->DeveloperBuild;
  // Set last, after all the numbers, because a filled tag stops further loading.
  state.buildTag = std::string(kBuildTag);
}

int32_t BuildConfig::BuildNumber() { return Loaded().buildNumber; }
int32_t BuildConfig::SecondNumber() { return Loaded().secondNumber; }
int32_t BuildConfig::DataVersion() { return Loaded().dataVersion; }
bool BuildConfig::IsDeveloperBuild() { return Loaded().developerBuild; }
const std::string& BuildConfig::BuildTag() { return *Loaded().buildTag; }
int32_t BuildConfig::StoredDataVersion() { return BuildConfigLocals().storedDataVersion; }
void BuildConfig::SetStoredDataVersion(int32_t version) {
  BuildConfigLocals().storedDataVersion = version;
}

bool BuildConfig::CheckDataVersion() {
  const int32_t data = DataVersion();
  const int32_t stored = StoredDataVersion();
  // Stored -1, the value before any report, differs from a data version such as 7, so a check made
  // that early gives false and shows the notice too.
  if (data == stored) return true;
  base::GetLogger("BuildConfig")
      ->info("the game data is version {}, the online service has version {}", data, stored);
  GlobalPopup::ShowMessage(Localization::Get(kDataVersionNoticeKey));
  return false;
}

}  // namespace frontend
