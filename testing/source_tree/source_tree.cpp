#include "testing/source_tree/source_tree.h"

namespace testing_support {

const std::filesystem::path& SourceRoot() {
  static const std::filesystem::path root(DEPOSITS_SOURCE_DIR);
  return root;
}

std::filesystem::path SourcePath(const std::filesystem::path& path) {
  return path.is_absolute() ? path : SourceRoot() / path;
}

}  // namespace testing_support
