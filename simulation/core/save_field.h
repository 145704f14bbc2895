#pragma once

// The stored form of a record, described once: a table of its format (its name, its header text
// or none, its accepted versions) and its fields in stored order, each with the versions that
// hold it, the codec that writes and reads it and the codec's type name for the layout. The
// writer, the reader and the printed layout all walk that one table, so a field is added, or
// gated by a version, in one place.
//
//   constexpr auto kSlotInfoTable = SaveTable<SlotInfo>(
//       {"slot information", "deposits.slot", 1, 2},
//       {Field<&SlotInfo::SlotKind, IntCodec>("SlotKind"),
//        Field<&SlotInfo::SavedTime, TimeCodec>("SavedTime"),
//        Field<&SlotInfo::Note, TextCodec>("Note", 2)});  // stored from version 2 on
//   WriteSaveRecord(writer, slot, kSlotInfoTable);
//   SlotInfo back = ReadSaveRecord(reader, kSlotInfoTable);
//   std::string layout = SaveRecordLayout(kSlotInfoTable);  // for a golden layout file
//
// A codec is a type with `static std::string Type()` (its name in the layout, e.g. "int32"),
// `static void Write(BinaryWriter&, const T&)` and `static void Read(BinaryReader&, T&)`; a
// codec whose nested record has no version of its own takes the enclosing record's version as
// a third argument instead (save_field_codecs.h has TableCodec). The reader reads into the field
// of a new record, so a field it does not touch (a false presence flag, a version without the
// field) keeps the record's default.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "simulation/core/binary_reader.h"
#include "simulation/core/binary_writer.h"

namespace simulation {

inline constexpr int32_t kEveryLaterVersion = std::numeric_limits<int32_t>::max();

template <typename Record>
struct SaveField {
  std::string_view Name;
  int32_t FirstVersion = 1;
  int32_t LastVersion = kEveryLaterVersion;
  // The version is the one the record is stored in; codecs of nested records without a version
  // of their own pass it on.
  void (*Write)(BinaryWriter&, const Record&, int32_t version) = nullptr;
  void (*Read)(BinaryReader&, Record&, int32_t version) = nullptr;
  std::string (*Type)() = nullptr;

  constexpr bool IsHeldBy(int32_t version) const {
    return version >= FirstVersion && version <= LastVersion;
  }
};

template <typename Codec>
concept SaveCodec = requires {
  { Codec::Type() } -> std::convertible_to<std::string>;
};

// Codec::Write or Codec::Read with the record's version where the codec takes one.
template <typename Codec, typename T>
void WriteWithCodec(BinaryWriter& writer, const T& value, int32_t version) {
  if constexpr (requires { Codec::Write(writer, value, version); }) {
    Codec::Write(writer, value, version);
  } else {
    Codec::Write(writer, value);
  }
}

template <typename Codec, typename T>
void ReadWithCodec(BinaryReader& reader, T& value, int32_t version) {
  if constexpr (requires { Codec::Read(reader, value, version); }) {
    Codec::Read(reader, value, version);
  } else {
    Codec::Read(reader, value);
  }
}

template <typename T>
struct MemberPointer;
template <typename C, typename M>
struct MemberPointer<M C::*> {
  using Class = C;
  using Type = M;
};

// The field `Member` of its record, stored with `Codec` by the versions first..last.
template <auto Member, SaveCodec Codec>
constexpr SaveField<typename MemberPointer<decltype(Member)>::Class> Field(
    std::string_view name, int32_t firstVersion = 1, int32_t lastVersion = kEveryLaterVersion) {
  using Record = typename MemberPointer<decltype(Member)>::Class;
  return SaveField<Record>{name,
                           firstVersion,
                           lastVersion,
                           [](BinaryWriter& writer, const Record& record, int32_t version) {
                             WriteWithCodec<Codec>(writer, record.*Member, version);
                           },
                           [](BinaryReader& reader, Record& record, int32_t version) {
                             ReadWithCodec<Codec>(reader, record.*Member, version);
                           },
                           &Codec::Type};
}

// A value behind a getter and a setter (the setter may notify), stored with `Codec`.
template <typename Record, auto Getter, auto Setter, SaveCodec Codec>
constexpr SaveField<Record> PropertyField(std::string_view name, int32_t firstVersion = 1,
                                          int32_t lastVersion = kEveryLaterVersion) {
  return SaveField<Record>{name,
                           firstVersion,
                           lastVersion,
                           [](BinaryWriter& writer, const Record& record, int32_t version) {
                             WriteWithCodec<Codec>(writer, (record.*Getter)(), version);
                           },
                           [](BinaryReader& reader, Record& record, int32_t version) {
                             std::remove_cvref_t<decltype((record.*Getter)())> value{};
                             ReadWithCodec<Codec>(reader, value, version);
                             (record.*Setter)(std::move(value));
                           },
                           &Codec::Type};
}

// A field whose codec needs the whole record: one that refers to another field (an index into
// a list read before it) or is checked against one. Codec writes from and reads into the record.
template <typename Record, SaveCodec Codec>
constexpr SaveField<Record> RecordField(std::string_view name, int32_t firstVersion = 1,
                                        int32_t lastVersion = kEveryLaterVersion) {
  return SaveField<Record>{name,
                           firstVersion,
                           lastVersion,
                           [](BinaryWriter& writer, const Record& record, int32_t version) {
                             WriteWithCodec<Codec>(writer, record, version);
                           },
                           [](BinaryReader& reader, Record& record, int32_t version) {
                             ReadWithCodec<Codec>(reader, record, version);
                           },
                           &Codec::Type};
}

// How a record starts: its header text (empty: none) and the versions it is read in; the
// writer writes the highest. A record without a version of its own (HasVersion false) holds its
// fields only: alone it is stored in MaxVersion, nested (TableCodec) in the version of the record
// it is in. Name names the record in messages and in the layout.
struct SaveRecordFormat {
  std::string_view Name;
  std::string_view Header;
  int32_t MinVersion = 1;
  int32_t MaxVersion = 1;
  bool HasVersion = true;
};

template <typename Record, std::size_t N>
struct SaveRecordTable {
  SaveRecordFormat Format;
  std::array<SaveField<Record>, N> Fields;
};

template <typename Record, std::size_t N>
constexpr SaveRecordTable<Record, N> SaveTable(const SaveRecordFormat& format,
                                               SaveField<Record> (&&fields)[N]) {
  SaveRecordTable<Record, N> table{format, {}};
  for (std::size_t i = 0; i < N; ++i) table.Fields[i] = fields[i];
  return table;
}

// Reads a header text and refuses any other; the message names the expected and the found
// header (shortened and escaped, for a damaged file may hold anything there).
void ReadSaveHeader(BinaryReader& reader, const SaveRecordFormat& format);

template <typename Record, std::size_t N>
void WriteSaveFields(BinaryWriter& writer, const Record& record,
                     const SaveRecordTable<Record, N>& table, int32_t version) {
  for (const SaveField<Record>& field : table.Fields) {
    if (field.IsHeldBy(version)) field.Write(writer, record, version);
  }
}

template <typename Record, std::size_t N>
void ReadSaveFields(BinaryReader& reader, Record& record, const SaveRecordTable<Record, N>& table,
                    int32_t version) {
  for (const SaveField<Record>& field : table.Fields) {
    if (field.IsHeldBy(version)) field.Read(reader, record, version);
  }
}

template <typename Record, std::size_t N>
void WriteSaveRecord(BinaryWriter& writer, const Record& record,
                     const SaveRecordTable<Record, N>& table) {
  const SaveRecordFormat& format = table.Format;
  if (!format.Header.empty()) writer.WriteString(format.Header);
  if (format.HasVersion) writer.WriteInt32(format.MaxVersion);
  WriteSaveFields(writer, record, table, format.MaxVersion);
}

// Fills a new record (so what the stored version does not hold keeps its default) from the
// fields its version holds; for records that are not copied or moved.
template <typename Record, std::size_t N>
void ReadSaveRecordInto(BinaryReader& reader, Record& record,
                        const SaveRecordTable<Record, N>& table) {
  const SaveRecordFormat& format = table.Format;
  if (!format.Header.empty()) ReadSaveHeader(reader, format);
  const int32_t version =
      format.HasVersion ? reader.ReadVersion(format.Name, format.MinVersion, format.MaxVersion)
                        : format.MaxVersion;
  ReadSaveFields(reader, record, table, version);
}

template <typename Record, std::size_t N>
Record ReadSaveRecord(BinaryReader& reader, const SaveRecordTable<Record, N>& table) {
  Record record;
  ReadSaveRecordInto(reader, record, table);
  return record;
}

// The printed layout of one table: a line for the record (name, header, versions), then one per
// field in stored order (name, type, the versions that hold it). Golden layout files hold it.
//
//   slot information: header "deposits.slot", version 1 (reads 1..1)
//     SlotKind                     int32                                    1..
//     Note                         text                                     2..
struct SaveFieldLayout {
  std::string_view Name;
  std::string Type;
  int32_t FirstVersion = 1;
  int32_t LastVersion = kEveryLaterVersion;
};
std::string SaveRecordLayoutHeading(const SaveRecordFormat& format);
std::string SaveFieldLayoutLine(const SaveFieldLayout& field);

template <typename Record, std::size_t N>
std::string SaveRecordLayout(const SaveRecordTable<Record, N>& table) {
  std::string out = SaveRecordLayoutHeading(table.Format);
  for (const SaveField<Record>& field : table.Fields) {
    out += SaveFieldLayoutLine({field.Name, field.Type(), field.FirstVersion, field.LastVersion});
  }
  return out;
}

// The layouts of several tables, a blank line between two.
template <typename... Tables>
std::string SaveRecordLayouts(const Tables&... tables) {
  std::string out;
  ((out += (out.empty() ? "" : "\n") + SaveRecordLayout(tables)), ...);
  return out;
}

}  // namespace simulation
