/*
 * Compares by strict greater-than, so equal versions count as current, and takes the major number
 * from a version text.
 */
#include "frontend/menus/version_check.h"

#include <charconv>

namespace frontend {

void VersionCheck::Clear() {
  updateRequired = false;
  dataOutdated = false;
  versionInfoReceived = false;
  done = false;
  networkError = false;
  versionRequestFinished = false;
}

void VersionCheck::Apply(int serverMajor, int serverData, int buildDataVersion) {
  updateRequired = serverMajor > appMajorVersion;
  dataOutdated = serverData > buildDataVersion;
}

int ParseAppMajorVersion(std::string_view version) {
  const std::string_view first = version.substr(0, version.find('.'));
  int value = 0;
  const char* end = first.data() + first.size();
  const auto [ptr, ec] = std::from_chars(first.data(), end, value);
  // from_chars accepts a minus sign and stops at the first non-digit: "3b" reads 3 but leaves ptr
  // before end, so it gives 0.
  if (first.empty() || first.front() == '-' || ec != std::errc{} || ptr != end) {
    return 0;
  }
  return value;
}

}  // namespace frontend
