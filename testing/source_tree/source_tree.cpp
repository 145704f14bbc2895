/*
 * Resolves relative paths against the DEPOSITS_SOURCE_DIR compiled into the build, and reads whole
 * files and the font list.
 */
#include "testing/source_tree/source_tree.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace testing_support {

const std::filesystem::path& SourceRoot() {
  static const std::filesystem::path root(DEPOSITS_SOURCE_DIR);
  return root;
}

std::filesystem::path SourcePath(const std::filesystem::path& path) {
  return path.is_absolute() ? path : SourceRoot() / path;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  // ReadWholeFile does not go through SourcePath, so a relative path here depends on the working
  // directory.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> WindowFontFiles() {
  std::ifstream in(SourcePath("data/engine/sdl.json"));
  return nlohmann::json::parse(in).at("fonts").get<std::vector<std::string>>();
}

}  // namespace testing_support
