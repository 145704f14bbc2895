#pragma once

// The files of the repository for tests, fuzz targets and benchmarks: a path relative to the
// repository root ("data/levels/small.json") names that file in the source tree this build was
// configured from, so that a test finds its data from any working directory (ctest's, or a
// test binary run by hand from the build folder or from /tmp).

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The root of the source tree this build was configured from.
const std::filesystem::path& SourceRoot();

// `path` below SourceRoot() when it is relative; an absolute path as it is.
std::filesystem::path SourcePath(const std::filesystem::path& path);

// A file's whole content, the path as given (a build output, a temporary file, or a
// SourcePath); empty when it cannot be read (not written yet).
std::string ReadWholeFile(const std::filesystem::path& path);

// The font files the game's window draws with, in their order (data/engine/sdl.json's "fonts").
std::vector<std::string> WindowFontFiles();

}  // namespace testing_support
