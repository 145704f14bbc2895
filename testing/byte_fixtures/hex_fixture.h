#pragma once

// Hand-built byte fixtures: a record's stored bytes written out by hand from its layout, one
// field per line with a comment, so that a golden test compares the writer and the reader with
// bytes that neither of them produced.
//
//   # SlotInfo, version 1
//   0c "Slot" "Info" "!!"   # header: its length byte, then its UTF-8 bytes
//   01 00 00 00             # version
//   00*8                    # saved time: zero ticks
//   @include replay_v3.hex  # a nested record from its own fixture
//
// Tokens: two hex digits are one byte; `xx*N` is that byte N times (N decimal); a double-quoted
// text is its UTF-8 bytes (`\"` and `\\` escape); `@include <file>` inserts another fixture,
// named relative to the including file's folder; `#` starts a comment that runs to the end of
// the line. Anything else is an error naming the file and the line.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

// A relative path is below the source tree's root (testing/source_tree). Throws
// std::runtime_error on a missing file, a malformed token or an include cycle.
std::vector<uint8_t> ReadHexFixture(const std::filesystem::path& path);

}  // namespace testing_support
