/*
 * Compares a printed text byte for byte with a stored file and turns the first difference into a
 * message, or replaces the file when the environment asks for it. The variable is read on each
 * call, and the rewriting branch returns before the file is opened for reading, so it can also
 * create a file that does not exist yet.
 */
#include "testing/byte_fixtures/golden_file.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "testing/source_tree/source_tree.h"

namespace testing_support {
namespace {

std::string_view LineAt(std::string_view text, std::size_t start) {
  const std::size_t end = text.find('\n', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string HowToUpdate() {
  return "if the change is meant, run the test with " + std::string(kUpdateGoldenVariable) + "=" +
         std::string(kUpdateGoldenValue) + " to rewrite the file, and review its diff";
}

// The text goes to a sibling file that is then renamed over the target, so a failed write leaves
// the old file as it was. The inner block closes the stream before the rename. The folder must
// already exist.
void Rewrite(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace

std::string GoldenFileMismatch(const std::filesystem::path& file, std::string_view text) {
  const std::filesystem::path path = SourcePath(file);
  const char* update = std::getenv(kUpdateGoldenVariable);
  if (update != nullptr && update == kUpdateGoldenValue) {
    Rewrite(path, text);
    return "";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read the golden file " + path.string() + "; " + HowToUpdate();
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (stored == text) return "";

  // The first line that differs, counted from 1, and each side's text of it.
  std::size_t start = 0;
  int line = 1;
  // With "a\nb" stored and "a\nc" printed, the matching newline sets start to 2 and line to 2, and
  // the loop stops at the next character. When one text is a prefix of the other, it stops at the
  // shorter one's end, so start is a valid position in both.
  for (std::size_t i = 0; i < stored.size() && i < text.size() && stored[i] == text[i]; ++i) {
    if (stored[i] == '\n') {
      start = i + 1;
      ++line;
    }
  }
  std::ostringstream message;
  message << path.string() << " differs from the printed text at line " << line << ":\n"
          << "  file:    " << LineAt(stored, start) << "\n"
          << "  printed: " << LineAt(text, start) << "\n"
          << HowToUpdate();
  return message.str();
}

}  // namespace testing_support
