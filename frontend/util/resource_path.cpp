/*
 * Cuts the resource name out of an asset path with two searches: forward for the first marker,
 * backward for the last dot.
 */
#include "frontend/util/resource_path.h"

namespace frontend {

std::string ResourcePath::GetNameAfterMarker(std::string_view assetPath) {
  if (assetPath.empty()) return {};
  const std::size_t at = assetPath.find(kMarker);
  if (at == std::string_view::npos) return {};
  const std::size_t start = at + kMarker.size();
  const std::size_t dot = assetPath.rfind('.');
  // A last dot before the marker, as in "a.b/Resources/c", would make the unsigned length below
  // wrap around.
  if (dot == std::string_view::npos || dot < start) {
    throw std::invalid_argument("ResourcePath: no extension after the resources folder in '" +
                                std::string(assetPath) + "'");
  }
  return std::string(assetPath.substr(start, dot - start));
}

}  // namespace frontend
