#pragma once

// BinaryRecordIO: the library's records as bytes. Every record is written field by field,
// little-endian, with no padding and no framing of its own; a reader reads exactly what the
// writer wrote, in the same order, and records nest by writing the inner record in place.
//
// Primitive encodings (BinaryWriter / BinaryReader): bool one byte (any non-zero byte reads as
// true); integers 2, 4 or 8 bytes; strings as their UTF-8 byte length in 7-bit groups, then the
// bytes; FixedQ16 and FixedQ32 as their raw values. Here, on top of them:
// - list or array: a signed 32-bit count, then the elements (an empty list is count 0);
// - table of two levels: the outer count, then per inner array its count and its elements;
// - date-time: the signed 64-bit tick count (100 ns since 0001-01-01), read back as UTC;
// - optional int32: the value, or the 32-bit minimum (raw 0x80000000) for no value. The
//   minimum itself therefore reads back as no value: the format cannot hold it;
// - optional bool: a presence bool, then the value bool only when present.
//
// Records:
// - LevelSetup: its fields in the order of LEVEL_SETUP_RECORD_ORDER (level_record_fields.h):
//   Seed (uint64), IsGenerated (bool), StartMoney, FirstStoreAmount, SecondStoreAmount,
//   RockClusterCount, LavaWellCount (int32 each), HasBuriedItem (bool), HasStartStore (bool),
//   BackgroundName (string), ArtifactKey (string). No version.
//   ArtifactKey is the last field: earlier forms of this record ended at BackgroundName and
//   dropped the key, so a level with an artifact lost it on reload and its replay diverged.
//   The record keeps it now; no file in the earlier form exists to be read.
// - RecordedCommand: Tick (int32), Code (uint16), TargetId (int32), the argument count (one
//   byte), the arguments (int32 each): 11 bytes at least. The writer refuses a Code outside
//   0..65535 and more than 255 arguments (std::invalid_argument) rather than write a record
//   that reads back different.
// - command list: a signed 32-bit count, then the commands.
// - LevelStatistics, version 1: the version (int32), then the fields of
//   LEVEL_STATISTICS_FIELDS (level_statistics.h) in its order, each in the form of its type
//   (FixedQ32 arrays as lists, the per-market tables as tables of two levels). The reader
//   accepts version 1 only.
// - command log text: the command list, gzip-compressed (one member, RFC 1952), as standard
//   Base64 (RFC 4648, padded, no line breaks). The decoder takes no more than
//   MaxCommandLogBytes of decompressed data and refuses any byte after the list.
//
// Every reader of outside bytes throws BinaryReadException, and only that, for anything it
// cannot read: a truncated record, a negative count or one larger than the bytes left could
// hold, a malformed string length, a version outside the accepted range (the message names
// the range and the version found), a date-time outside 0001..9999, and, for command logs,
// text that is not Base64, data that is not one gzip member, data past the cap, and trailing
// bytes. No reader allocates more than a small multiple of the bytes it is given.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "simulation/core/base64.h"
#include "simulation/core/binary_reader.h"
#include "simulation/core/binary_writer.h"
#include "simulation/core/fixed_point.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/level_statistics.h"
#include "simulation/model/recorded_command.h"

namespace simulation {

using base::DateTime;

class BinaryRecordIO {
 public:
  static constexpr int32_t LevelStatisticsVersion = 1;

  // The smallest RecordedCommand record: a command without arguments.
  static constexpr std::size_t MinCommandRecordBytes = 4 + 2 + 4 + 1;
  static constexpr int32_t MaxCommandCode = 65535;
  static constexpr std::size_t MaxCommandArgs = 255;

  // The most decompressed bytes a command log may hold: 16 MiB, room for some 880 000 commands
  // of two arguments (a log of 200 000 such commands is 3.8 MB). It bounds the memory a hostile
  // log can claim, whatever its compression ratio: the data itself and a decoded list of at
  // most 16 MiB / 11 bytes commands.
  static constexpr std::size_t MaxCommandLogBytes = std::size_t{16} << 20;

  // The longest Base64 text accepted for a cap of maxDecompressedBytes: room for the gzip of
  // incompressible data (deflate adds well under 1/1024) and for a gzip header with optional
  // fields, so that no valid log within the cap is refused for its text length.
  static constexpr std::size_t MaxCommandLogTextLength(std::size_t maxDecompressedBytes) {
    return Base64::EncodedLength(maxDecompressedBytes + maxDecompressedBytes / 1024 + 4096);
  }

  // --- records ---
  static void WriteLevelSetup(BinaryWriter& writer, const LevelSetup& setup);
  static LevelSetup ReadLevelSetup(BinaryReader& reader);

  static void WriteCommand(BinaryWriter& writer, const RecordedCommand& command);
  static RecordedCommand ReadCommand(BinaryReader& reader);

  // Every command is checked before the first byte is written.
  static void WriteCommandList(BinaryWriter& writer, std::span<const RecordedCommand> commands);
  static std::vector<RecordedCommand> ReadCommandArray(BinaryReader& reader);
  static std::vector<RecordedCommand> ReadCommandList(BinaryReader& reader);

  // Refuses (std::invalid_argument, naming both sizes) a list whose binary form exceeds the
  // cap the decoder applies, MaxCommandLogBytes, or the given cap: every text it writes reads
  // back.
  static std::string EncodeCommandLog(std::span<const RecordedCommand> commands);
  static std::string EncodeCommandLog(std::span<const RecordedCommand> commands,
                                      std::size_t maxDecompressedBytes);
  static std::vector<RecordedCommand> DecodeCommandLog(std::string_view text);
  // With a cap of one's own instead of MaxCommandLogBytes.
  static std::vector<RecordedCommand> DecodeCommandLog(std::string_view text,
                                                       std::size_t maxDecompressedBytes);

  // One gzip member of the bytes.
  static std::vector<uint8_t> Compress(std::span<const uint8_t> bytes);

  // The configuration and the snapshot are not part of the record; the reader's record has
  // neither.
  static void WriteLevelStatistics(BinaryWriter& writer, const LevelStatistics& statistics);
  static LevelStatistics ReadLevelStatistics(BinaryReader& reader);

  // --- collections ---
  static void WriteIntList(BinaryWriter& writer, std::span<const int32_t> values);
  static std::vector<int32_t> ReadIntArray(BinaryReader& reader);
  static std::vector<int32_t> ReadIntList(BinaryReader& reader);

  static void WriteStringList(BinaryWriter& writer, std::span<const std::string> values);
  static std::vector<std::string> ReadStringArray(BinaryReader& reader);
  static std::vector<std::string> ReadStringList(BinaryReader& reader);

  static void WriteBoolList(BinaryWriter& writer, const std::vector<bool>& values);
  static std::vector<bool> ReadBoolArray(BinaryReader& reader);

  static void WriteFixedQ16List(BinaryWriter& writer, std::span<const FixedQ16> values);
  static std::vector<FixedQ16> ReadFixedQ16Array(BinaryReader& reader);
  static void WriteFixedQ32List(BinaryWriter& writer, std::span<const FixedQ32> values);
  static std::vector<FixedQ32> ReadFixedQ32Array(BinaryReader& reader);

  // Tables of two levels; an empty inner array is written with count 0.
  static void WriteIntTable(BinaryWriter& writer, const std::vector<std::vector<int32_t>>& table);
  static std::vector<std::vector<int32_t>> ReadIntTable(BinaryReader& reader);
  static void WriteFixedQ16Table(BinaryWriter& writer,
                                 const std::vector<std::vector<FixedQ16>>& table);
  static std::vector<std::vector<FixedQ16>> ReadFixedQ16Table(BinaryReader& reader);
  static void WriteFixedQ32Table(BinaryWriter& writer,
                                 const std::vector<std::vector<FixedQ32>>& table);
  static std::vector<std::vector<FixedQ32>> ReadFixedQ32Table(BinaryReader& reader);

  // --- single values ---
  static void WriteDateTime(BinaryWriter& writer, DateTime time);
  static DateTime ReadDateTime(BinaryReader& reader);
  // The first eight bytes as a little-endian tick count; ints are taken modulo 256. Fewer
  // than eight elements, or ticks outside 0001..9999, throw BinaryReadException.
  static DateTime DateTimeFromBytes(std::span<const uint8_t> bytes);
  static DateTime DateTimeFromBytes(std::span<const int32_t> bytes);

  static void WriteOptionalInt32(BinaryWriter& writer, std::optional<int32_t> value);
  static std::optional<int32_t> ReadOptionalInt32(BinaryReader& reader);
  static void WriteOptionalBool(BinaryWriter& writer, std::optional<bool> value);
  static std::optional<bool> ReadOptionalBool(BinaryReader& reader);
};

}  // namespace simulation
