/*
 * Turns level set-ups, recorded commands, level statistics, lists, tables and single values into
 * bytes and back. Public methods mostly hand over to templates in the unnamed namespace: WriteList
 * and ReadList pair a count with an element function, tables nest them, and WriteField and
 * ReadField pick a form from a field's static type. Set-up and statistics records expand one
 * field-list macro for both directions, so writer and reader share an order. A command log wraps
 * the command list in gzip and then Base64, with a size cap applied when encoding and decoding. No
 * state outlives a call except the position of the writer or reader passed in, so calls must
 * follow the order of the format.
 */
#include "simulation/model/binary_record_io.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "simulation/core/gzip.h"
#include "simulation/model/level_record_fields.h"

namespace simulation {
namespace {

// A collection's count as the records write it.
void WriteCount(BinaryWriter& writer, std::size_t count) {
  // Checked before the cast, which would otherwise store a wrong count without notice: 2^32 + 5
  // elements would be written as 5. The throw comes before the count is written.
  if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::invalid_argument("a collection of " + std::to_string(count) +
                                " elements is too long for a record");
  }
  writer.WriteInt32(static_cast<int32_t>(count));
}

template <typename T, typename WriteElement>
void WriteList(BinaryWriter& writer, std::span<const T> values, WriteElement write) {
  WriteCount(writer, values.size());
  for (const T& v : values) write(writer, v);
}

// The count is checked against the bytes left, and the list grows only as elements are read:
// an element takes more memory than its bytes (a string 24 or 32 for its one length byte), so
// reserving for a damaged count could ask for gigabytes before the first element fails.
template <typename T, typename ReadElement>
std::vector<T> ReadList(BinaryReader& reader, std::size_t minElementBytes, ReadElement read) {
  // minElementBytes is a floor for one encoded element, not its exact size. With 4 bytes left and
  // a floor of 4, a count of 2 is refused here. A floor above the true least size would refuse
  // valid lists.
  const int32_t count = reader.ReadCount(minElementBytes);
  std::vector<T> out;
  for (int32_t i = 0; i < count; ++i) out.push_back(read(reader));
  return out;
}

// Rows may differ in length, because each carries its own count. {{1, 2, 3}, {}, {-4}} as int32
// takes 4 bytes for the outer count, then 16, 4 and 8 for the rows: 32 in all.
template <typename T, typename WriteElement>
void WriteTable(BinaryWriter& writer, const std::vector<std::vector<T>>& table,
                WriteElement write) {
  WriteCount(writer, table.size());
  for (const std::vector<T>& inner : table) {
    WriteList<T>(writer, std::span<const T>(inner), write);
  }
}

template <typename T, typename ReadElement>
std::vector<std::vector<T>> ReadTable(BinaryReader& reader, std::size_t minElementBytes,
                                      ReadElement read) {
  // Every inner array takes at least its 4-byte count.
  return ReadList<std::vector<T>>(
      reader, 4, [&](BinaryReader& r) { return ReadList<T>(r, minElementBytes, read); });
}

// Adapters that give the writer's and reader's member functions the call shape the list templates
// expect. Each write and read pair must keep the same width, since the bytes carry no type mark.
constexpr auto kWriteInt = [](BinaryWriter& w, int32_t v) { w.WriteInt32(v); };
constexpr auto kReadInt = [](BinaryReader& r) { return r.ReadInt32(); };
constexpr auto kWriteQ16 = [](BinaryWriter& w, FixedQ16 v) { w.WriteFixedQ16(v); };
constexpr auto kReadQ16 = [](BinaryReader& r) { return r.ReadFixedQ16(); };
// A FixedQ32 takes 8 bytes and a FixedQ16 takes 4, which is why the readers further down pass 8
// and 4 as the least element size.
constexpr auto kWriteQ32 = [](BinaryWriter& w, FixedQ32 v) { w.WriteFixedQ32(v); };
constexpr auto kReadQ32 = [](BinaryReader& r) { return r.ReadFixedQ32(); };
constexpr auto kWriteString = [](BinaryWriter& w, const std::string& v) { w.WriteString(v); };
constexpr auto kReadString = [](BinaryReader& r) { return r.ReadString(); };

// The record has two bytes for the code and one for the argument count. Without these checks code
// 65836 would be stored as 300, and 256 arguments as a count of 0 followed by 1024 bytes that a
// reader would take for the next record. A bad command is the caller's error, hence
// std::invalid_argument and not BinaryReadException.
void CheckCommand(const RecordedCommand& command) {
  if (command.Code < 0 || command.Code > BinaryRecordIO::MaxCommandCode) {
    throw std::invalid_argument("command code " + std::to_string(command.Code) + " not in 0.." +
                                std::to_string(BinaryRecordIO::MaxCommandCode));
  }
  if (command.Args.size() > BinaryRecordIO::MaxCommandArgs) {
    throw std::invalid_argument(
        "command " + CommandTypeName(command.Code) + " has " + std::to_string(command.Args.size()) +
        " arguments; a record holds at most " + std::to_string(BinaryRecordIO::MaxCommandArgs));
  }
}

// Both the stream reader and DateTimeFromBytes end here, so ticks out of range are reported the
// same way, before FromTicks sees them.
DateTime DateTimeFromTicks(int64_t ticks) {
  if (!DateTime::IsValidTicks(ticks)) {
    throw BinaryReadException("date-time ticks " + std::to_string(ticks) + " not in 0.." +
                              std::to_string(DateTime::MaxTicks));
  }
  return DateTime::FromTicks(ticks);
}

template <typename T>
DateTime DateTimeFromElements(std::span<const T> elements) {
  if (elements.size() < 8) {
    throw BinaryReadException("date-time needs 8 bytes, got " + std::to_string(elements.size()));
  }
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) {
    // The lowest byte comes first: elements 1, 2, 0, 0, 0, 0, 0, 0 give 0x0201, or 513 ticks. The
    // cast to uint32_t makes a negative int wrap modulo 2^32, so -1 contributes 0xFF. The widening
    // to uint64_t must come before the shift, which reaches 56 bits.
    bits |= uint64_t{static_cast<uint8_t>(static_cast<uint32_t>(elements[i]) & 0xFFu)} << (8 * i);
  }
  // A top byte of 0x80 or more turns into a negative tick count here, which DateTimeFromTicks
  // refuses.
  return DateTimeFromTicks(static_cast<int64_t>(bits));
}

// One field of a record described by a field list, in the form of its type.
template <typename T>
void WriteField(BinaryWriter& writer, const T& value) {
  // Types are matched exactly, with no conversion, so a field of a width not listed here stops the
  // build and is not written in a neighbouring form.
  if constexpr (std::is_same_v<T, bool>) {
    writer.WriteBool(value);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    writer.WriteInt32(value);
  } else if constexpr (std::is_same_v<T, uint64_t>) {
    writer.WriteUInt64(value);
  } else if constexpr (std::is_same_v<T, FixedQ16>) {
    writer.WriteFixedQ16(value);
  } else if constexpr (std::is_same_v<T, FixedQ32>) {
    writer.WriteFixedQ32(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    writer.WriteString(value);
  } else if constexpr (std::is_same_v<T, std::vector<FixedQ32>>) {
    BinaryRecordIO::WriteFixedQ32List(writer, value);
  } else if constexpr (std::is_same_v<T, std::vector<std::vector<FixedQ16>>>) {
    BinaryRecordIO::WriteFixedQ16Table(writer, value);
  } else if constexpr (std::is_same_v<T, std::vector<std::vector<FixedQ32>>>) {
    BinaryRecordIO::WriteFixedQ32Table(writer, value);
  } else {
    // The condition is false for every T but depends on T, so it fires only when this branch is
    // instantiated for an unlisted type. A plain false could fail for the template itself.
    static_assert(sizeof(T) == 0, "a field of a type without a record form");
  }
}

// Mirrors WriteField branch by branch. A type added to one chain needs the same form in the other,
// or every field after it is read from the wrong offset.
template <typename T>
void ReadField(BinaryReader& reader, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    value = reader.ReadBool();
  } else if constexpr (std::is_same_v<T, int32_t>) {
    value = reader.ReadInt32();
  } else if constexpr (std::is_same_v<T, uint64_t>) {
    value = reader.ReadUInt64();
  } else if constexpr (std::is_same_v<T, FixedQ16>) {
    value = reader.ReadFixedQ16();
  } else if constexpr (std::is_same_v<T, FixedQ32>) {
    value = reader.ReadFixedQ32();
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = reader.ReadString();
  } else if constexpr (std::is_same_v<T, std::vector<FixedQ32>>) {
    value = BinaryRecordIO::ReadFixedQ32Array(reader);
  } else if constexpr (std::is_same_v<T, std::vector<std::vector<FixedQ16>>>) {
    value = BinaryRecordIO::ReadFixedQ16Table(reader);
  } else if constexpr (std::is_same_v<T, std::vector<std::vector<FixedQ32>>>) {
    value = BinaryRecordIO::ReadFixedQ32Table(reader);
  } else {
    static_assert(sizeof(T) == 0, "a field of a type without a record form");
  }
}

// A command CheckCommand has accepted.
void WriteCheckedCommand(BinaryWriter& writer, const RecordedCommand& command) {
  writer.WriteInt32(command.Tick);
  // This cast and the one on the argument count keep the value only because CheckCommand has
  // bounded both. Calling this function on an unchecked command would cut them short.
  writer.WriteUInt16(static_cast<uint16_t>(command.Code));
  writer.WriteInt32(command.TargetId);
  writer.WriteByte(static_cast<uint8_t>(command.Args.size()));
  for (int32_t arg : command.Args) writer.WriteInt32(arg);
}

}  // namespace

// --- records ---

void BinaryRecordIO::WriteLevelSetup(BinaryWriter& writer, const LevelSetup& setup) {
// Expands to one WriteField call per name in the list. T is deduced from the member, so changing a
// member's type in LevelSetup changes the record's bytes.
#define LEVEL_SETUP_WRITE(name) WriteField(writer, setup.name);
  LEVEL_SETUP_RECORD_ORDER(LEVEL_SETUP_WRITE)
#undef LEVEL_SETUP_WRITE
}

// The record holds no version, so a reader cannot notice a changed order or type: it would simply
// take the wrong bytes for each later field. A member outside the list keeps the value of a
// default LevelSetup.
LevelSetup BinaryRecordIO::ReadLevelSetup(BinaryReader& reader) {
  LevelSetup setup;
#define LEVEL_SETUP_READ(name) ReadField(reader, setup.name);
  LEVEL_SETUP_RECORD_ORDER(LEVEL_SETUP_READ)
#undef LEVEL_SETUP_READ
  return setup;
}

void BinaryRecordIO::WriteCommand(BinaryWriter& writer, const RecordedCommand& command) {
  CheckCommand(command);
  WriteCheckedCommand(writer, command);
}

RecordedCommand BinaryRecordIO::ReadCommand(BinaryReader& reader) {
  RecordedCommand command;
  command.Tick = reader.ReadInt32();
  // Read unsigned, so a stored 0xFFFF comes back as 65535 and not as -1.
  command.Code = reader.ReadUInt16();
  command.TargetId = reader.ReadInt32();
  const uint8_t count = reader.ReadByte();
  // Tested before the reserve and the loop, so a short record fails with its offset and sizes in
  // the message. Three arguments with 8 bytes left need 12 and are refused.
  if (std::size_t{count} * 4 > reader.Remaining()) {
    throw BinaryReadException("command with " + std::to_string(count) + " arguments at offset " +
                              std::to_string(reader.Position()) + " exceeds the " +
                              std::to_string(reader.Remaining()) + " bytes left");
  }
  command.Args.reserve(count);
  // The uint8_t index cannot wrap: count is at most 255, and the loop ends when the index reaches
  // it.
  for (uint8_t i = 0; i < count; ++i) command.Args.push_back(reader.ReadInt32());
  return command;
}

void BinaryRecordIO::WriteCommandList(BinaryWriter& writer,
                                      std::span<const RecordedCommand> commands) {
  // A pass of its own, so a bad command at the end of the list leaves the writer as it was. It
  // also lets the second pass use WriteCheckedCommand without checking again.
  for (const RecordedCommand& command : commands) CheckCommand(command);
  WriteList<RecordedCommand>(writer, commands, &WriteCheckedCommand);
}

// Eleven bytes is the size of a command without arguments, so a count of 2 needs at least 22 bytes
// left. Whether the arguments fit is left to ReadCommand, one command at a time.
std::vector<RecordedCommand> BinaryRecordIO::ReadCommandArray(BinaryReader& reader) {
  return ReadList<RecordedCommand>(reader, MinCommandRecordBytes, &ReadCommand);
}

std::vector<RecordedCommand> BinaryRecordIO::ReadCommandList(BinaryReader& reader) {
  return ReadCommandArray(reader);
}

std::string BinaryRecordIO::EncodeCommandLog(std::span<const RecordedCommand> commands) {
  return EncodeCommandLog(commands, MaxCommandLogBytes);
}

std::string BinaryRecordIO::EncodeCommandLog(std::span<const RecordedCommand> commands,
                                             std::size_t maxDecompressedBytes) {
  // The size of the binary list, counted before anything is written.
  std::size_t bytes = 4;
  // The sum must follow the layout in WriteCheckedCommand. Four commands without arguments come to
  // 4 + 4 * 11 = 48 bytes, which a cap of 37 refuses and a cap of 48 accepts.
  for (const RecordedCommand& command : commands) {
    bytes += MinCommandRecordBytes + 4 * command.Args.size();
  }
  if (bytes > maxDecompressedBytes) {
    throw std::invalid_argument("a command log of " + std::to_string(commands.size()) +
                                " commands takes " + std::to_string(bytes) +
                                " bytes, more than the " + std::to_string(maxDecompressedBytes) +
                                " a command log may hold");
  }
  BinaryWriter writer;
  WriteCommandList(writer, commands);
  return Base64::Encode(Compress(writer.Bytes()));
}

std::vector<RecordedCommand> BinaryRecordIO::DecodeCommandLog(std::string_view text) {
  return DecodeCommandLog(text, MaxCommandLogBytes);
}

std::vector<RecordedCommand> BinaryRecordIO::DecodeCommandLog(std::string_view text,
                                                              std::size_t maxDecompressedBytes) {
  const std::size_t maxText = MaxCommandLogTextLength(maxDecompressedBytes);
  // The cheapest test comes first: text too long for the cap is turned away before Base64 decoding
  // makes a buffer from it.
  if (text.size() > maxText) {
    throw BinaryReadException("command log text of " + std::to_string(text.size()) +
                              " characters exceeds the limit of " + std::to_string(maxText));
  }
  std::vector<uint8_t> data;
  try {
    // The cap is handed to the decompressor because a short text can expand to far more than its
    // own length. The two handlers below turn the errors of the inner layers into
    // BinaryReadException, so callers have one type to catch.
    data = Gzip::Decompress(Base64::Decode(text), maxDecompressedBytes);
  } catch (const Base64Exception& e) {
    throw BinaryReadException(std::string("command log: ") + e.what());
  } catch (const GzipException& e) {
    throw BinaryReadException(std::string("command log: ") + e.what());
  }
  BinaryReader reader(data);
  std::vector<RecordedCommand> commands = ReadCommandList(reader);
  // A list whose count is too small would otherwise decode as a shorter log, its remaining
  // commands dropped without a word.
  if (!reader.AtEnd()) {
    throw BinaryReadException("command log: " + std::to_string(reader.Remaining()) +
                              " bytes after the command list");
  }
  return commands;
}

std::vector<uint8_t> BinaryRecordIO::Compress(std::span<const uint8_t> bytes) {
  return Gzip::Compress(bytes);
}

void BinaryRecordIO::WriteLevelStatistics(BinaryWriter& writer, const LevelStatistics& s) {
  // Written outside the field list, so the version is the first four bytes and can be judged
  // before any field is read. Adding, removing or reordering fields changes the layout and needs a
  // new number.
  writer.WriteInt32(LevelStatisticsVersion);
#define LEVEL_STATISTICS_WRITE(type, name) WriteField<type>(writer, s.name);
  LEVEL_STATISTICS_FIELDS(LEVEL_STATISTICS_WRITE)
#undef LEVEL_STATISTICS_WRITE
}

LevelStatistics BinaryRecordIO::ReadLevelStatistics(BinaryReader& reader) {
  reader.ReadVersion("statistics record", LevelStatisticsVersion, LevelStatisticsVersion);
  LevelStatistics s;
// The type comes from the list, not from the member. ReadField takes a T&, so a listed type that
// differs from the member's does not compile.
#define LEVEL_STATISTICS_READ(type, name) ReadField<type>(reader, s.name);
  LEVEL_STATISTICS_FIELDS(LEVEL_STATISTICS_READ)
#undef LEVEL_STATISTICS_READ
  return s;
}

// --- collections ---

void BinaryRecordIO::WriteIntList(BinaryWriter& writer, std::span<const int32_t> values) {
  WriteList<int32_t>(writer, values, kWriteInt);
}

std::vector<int32_t> BinaryRecordIO::ReadIntArray(BinaryReader& reader) {
  return ReadList<int32_t>(reader, 4, kReadInt);
}

std::vector<int32_t> BinaryRecordIO::ReadIntList(BinaryReader& reader) {
  return ReadIntArray(reader);
}

void BinaryRecordIO::WriteStringList(BinaryWriter& writer, std::span<const std::string> values) {
  WriteList<std::string>(writer, values, kWriteString);
}

std::vector<std::string> BinaryRecordIO::ReadStringArray(BinaryReader& reader) {
  // The least size is 1 because an empty string is a single zero length byte. A count of 3 with 2
  // bytes left is refused before any string is read.
  return ReadList<std::string>(reader, 1, kReadString);
}

std::vector<std::string> BinaryRecordIO::ReadStringList(BinaryReader& reader) {
  return ReadStringArray(reader);
}

// std::vector<bool> packs its elements into bits and offers no contiguous bools, so it cannot be
// passed as a span to WriteList. The form is the same: a count, then one byte per value.
void BinaryRecordIO::WriteBoolList(BinaryWriter& writer, const std::vector<bool>& values) {
  WriteCount(writer, values.size());
  for (bool v : values) writer.WriteBool(v);
}

std::vector<bool> BinaryRecordIO::ReadBoolArray(BinaryReader& reader) {
  return ReadList<bool>(reader, 1, [](BinaryReader& r) { return r.ReadBool(); });
}

void BinaryRecordIO::WriteFixedQ16List(BinaryWriter& writer, std::span<const FixedQ16> values) {
  WriteList<FixedQ16>(writer, values, kWriteQ16);
}

std::vector<FixedQ16> BinaryRecordIO::ReadFixedQ16Array(BinaryReader& reader) {
  return ReadList<FixedQ16>(reader, 4, kReadQ16);
}

void BinaryRecordIO::WriteFixedQ32List(BinaryWriter& writer, std::span<const FixedQ32> values) {
  WriteList<FixedQ32>(writer, values, kWriteQ32);
}

std::vector<FixedQ32> BinaryRecordIO::ReadFixedQ32Array(BinaryReader& reader) {
  return ReadList<FixedQ32>(reader, 8, kReadQ32);
}

void BinaryRecordIO::WriteIntTable(BinaryWriter& writer,
                                   const std::vector<std::vector<int32_t>>& table) {
  WriteTable(writer, table, kWriteInt);
}

std::vector<std::vector<int32_t>> BinaryRecordIO::ReadIntTable(BinaryReader& reader) {
  return ReadTable<int32_t>(reader, 4, kReadInt);
}

void BinaryRecordIO::WriteFixedQ16Table(BinaryWriter& writer,
                                        const std::vector<std::vector<FixedQ16>>& table) {
  WriteTable(writer, table, kWriteQ16);
}

std::vector<std::vector<FixedQ16>> BinaryRecordIO::ReadFixedQ16Table(BinaryReader& reader) {
  return ReadTable<FixedQ16>(reader, 4, kReadQ16);
}

void BinaryRecordIO::WriteFixedQ32Table(BinaryWriter& writer,
                                        const std::vector<std::vector<FixedQ32>>& table) {
  WriteTable(writer, table, kWriteQ32);
}

std::vector<std::vector<FixedQ32>> BinaryRecordIO::ReadFixedQ32Table(BinaryReader& reader) {
  // The 8 applies to the inner values. The outer count is checked against 4 bytes per row, the
  // size of an empty row, so a row count that passes can still fail when its first inner count is
  // read.
  return ReadTable<FixedQ32>(reader, 8, kReadQ32);
}

// --- single values ---

void BinaryRecordIO::WriteDateTime(BinaryWriter& writer, DateTime time) {
  writer.WriteInt64(time.Ticks());
}

DateTime BinaryRecordIO::ReadDateTime(BinaryReader& reader) {
  return DateTimeFromTicks(reader.ReadInt64());
}

DateTime BinaryRecordIO::DateTimeFromBytes(std::span<const uint8_t> bytes) {
  return DateTimeFromElements(bytes);
}

DateTime BinaryRecordIO::DateTimeFromBytes(std::span<const int32_t> bytes) {
  return DateTimeFromElements(bytes);
}

void BinaryRecordIO::WriteOptionalInt32(BinaryWriter& writer, std::optional<int32_t> value) {
  writer.WriteInt32(value.value_or(std::numeric_limits<int32_t>::min()));
}

std::optional<int32_t> BinaryRecordIO::ReadOptionalInt32(BinaryReader& reader) {
  const int32_t v = reader.ReadInt32();
  // The writer stores this number for an empty optional, so it has to be turned back here before
  // the value is returned. Any other number, 0 and -1 included, is an ordinary value.
  if (v == std::numeric_limits<int32_t>::min()) return std::nullopt;
  return v;
}

void BinaryRecordIO::WriteOptionalBool(BinaryWriter& writer, std::optional<bool> value) {
  writer.WriteBool(value.has_value());
  if (value.has_value()) writer.WriteBool(*value);
}

std::optional<bool> BinaryRecordIO::ReadOptionalBool(BinaryReader& reader) {
  // An absent value is one byte and a present one is two. Reading the second byte without this
  // test would take the first byte of whatever follows.
  if (!reader.ReadBool()) return std::nullopt;
  return reader.ReadBool();
}

}  // namespace simulation
