#include "accountsdk/foundation/stores/area_list.h"

#include "platform/phone/bundle.h"
#include "platform/phone/file_util.h"
#include "platform/phone/sandbox.h"

namespace accountsdk {

std::filesystem::path AreaList::DownloadedPath() {
  return platform::phone::Sandbox::Documents() / kFolderName / kFileName;
}

std::string AreaList::DownloadedFilePathIfExists() {
  const auto path = DownloadedPath();
  return platform::phone::Exists(path) ? path.string() : std::string();
}

std::optional<std::filesystem::path> AreaList::BuiltInPath() {
  return platform::phone::Bundle::Main().PathForResource(kBuiltInResource, kBuiltInType);
}

}  // namespace accountsdk
