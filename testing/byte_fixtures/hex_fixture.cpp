/*
 * Turns a text fixture into bytes. Read scans each line from left to right and appends to one
 * output vector shared by the whole recursion, so an included file's bytes land exactly where its
 * directive stands. A malformed token throws with the path and line, and the caller gets no
 * partial result.
 */
#include "testing/byte_fixtures/hex_fixture.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "testing/source_tree/source_tree.h"

namespace testing_support {
namespace {

// The outermost file has depth 0, so eight nested includes pass and a ninth throws. This is also
// what ends a cycle.
constexpr int kMaxIncludeDepth = 8;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void Read(const std::filesystem::path& path, int depth, std::vector<uint8_t>& out) {
  if (depth > kMaxIncludeDepth) {
    throw std::runtime_error(path.string() + ": fixtures include each other too deeply");
  }
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open the fixture " + path.string());
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // Leaves by throwing, so the code after a failed check can index the line without checking
    // again.
    const auto fail = [&](const std::string& why) {
      throw std::runtime_error(path.string() + ":" + std::to_string(lineNumber) + ": " + why);
    };
    std::size_t i = 0;
    while (i < line.size()) {
      const char c = line[i];
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++i;
      } else if (c == '#') {
        break;
      } else if (c == '"') {
        ++i;
        for (;;) {
          if (i >= line.size()) fail("unterminated text");
          char t = line[i++];
          if (t == '"') break;
          // The character after a backslash is taken as it stands: \" adds a quote instead of
          // ending the text, and \n adds the letter n, not a newline.
          if (t == '\\') {
            if (i >= line.size()) fail("unterminated text");
            t = line[i++];
          }
          out.push_back(static_cast<uint8_t>(t));
        }
      } else if (line.compare(i, 8, "@include") == 0) {
        // The name is the rest of the line up to a '#', trimmed at both ends; spaces inside it are
        // kept.
        std::string name = line.substr(i + 8);
        const std::size_t comment = name.find('#');
        if (comment != std::string::npos) name.resize(comment);
        const std::size_t first = name.find_first_not_of(" \t");
        const std::size_t last = name.find_last_not_of(" \t\r");
        if (first == std::string::npos) fail("@include names no file");
        Read(path.parent_path() / name.substr(first, last - first + 1), depth + 1, out);
        break;
      } else {
        const int high = HexDigit(c);
        const int low = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
        if (high < 0 || low < 0) fail("expected two hex digits at '" + line.substr(i) + "'");
        i += 2;
        std::size_t repeat = 1;
        if (i < line.size() && line[i] == '*') {
          ++i;
          const std::size_t start = i;
          while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
          if (i == start) fail("expected a count after '*'");
          // 00*8 gives eight zero bytes, and a count of 0 adds none.
          repeat = std::stoul(line.substr(start, i - start));
        }
        // Bytes must be separated: 0c0d is an error, not two bytes, and so is a quote directly
        // after a byte.
        if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) &&
            line[i] != '#') {
          fail("expected a space after a byte at '" + line.substr(i) + "'");
        }
        out.insert(out.end(), repeat, static_cast<uint8_t>(high * 16 + low));
      }
    }
  }
}

}  // namespace

std::vector<uint8_t> ReadHexFixture(const std::filesystem::path& path) {
  std::vector<uint8_t> out;
  Read(SourcePath(path), 0, out);
  return out;
}

}  // namespace testing_support
