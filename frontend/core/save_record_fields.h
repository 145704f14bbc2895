#pragma once

// The stored form of a save record, described once: its header text (or none), its accepted
// versions and the list of its fields in stored order, each with the versions that hold it and
// the codec that writes and reads it. The writer and the reader both walk that one list, so a
// field is added, or gated by a version, in one place.
//
//   constexpr SaveRecordFormat kSlotInfoFormat{"SlotInfo", "deposits.slot", 1, 1};
//   const auto kSlotInfoFields = std::to_array<SaveField<SlotInfo>>({
//       Field<&SlotInfo::SlotKind, IntCodec>("SlotKind"),
//       Field<&SlotInfo::SavedTime, TimeCodec>("SavedTime"),
//       Field<&SlotInfo::Replay, PresentCodec<ReplayRecordCodec>>("Replay"),
//   });
//   WriteSaveRecord(writer, slot, kSlotInfoFormat, kSlotInfoFields);
//   SlotInfo back = ReadSaveRecord<SlotInfo>(reader, kSlotInfoFormat, kSlotInfoFields);
//
// A codec is a type with `static void Write(BinaryWriter&, const T&)` and `static void
// Read(BinaryReader&, T&)`: the reader reads into the field of a new record, so a field it does
// not touch (a false presence flag, a version without the field) keeps the record's default.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "simulation/core/binary_reader.h"
#include "simulation/core/binary_writer.h"

namespace frontend {

using simulation::BinaryReader;
using simulation::BinaryReadException;
using simulation::BinaryWriter;

inline constexpr int32_t kEveryLaterVersion = std::numeric_limits<int32_t>::max();

template <typename Record>
struct SaveField {
  std::string_view Name;
  int32_t FirstVersion = 1;
  int32_t LastVersion = kEveryLaterVersion;
  void (*Write)(BinaryWriter&, const Record&) = nullptr;
  void (*Read)(BinaryReader&, Record&) = nullptr;

  constexpr bool IsHeldBy(int32_t version) const {
    return version >= FirstVersion && version <= LastVersion;
  }
};

template <typename T>
struct MemberPointer;
template <typename C, typename M>
struct MemberPointer<M C::*> {
  using Class = C;
  using Type = M;
};

// The field `Member` of its record, stored with `Codec` by the versions first..last.
template <auto Member, typename Codec>
constexpr SaveField<typename MemberPointer<decltype(Member)>::Class> Field(
    std::string_view name, int32_t firstVersion = 1, int32_t lastVersion = kEveryLaterVersion) {
  using Record = typename MemberPointer<decltype(Member)>::Class;
  return SaveField<Record>{
      name, firstVersion, lastVersion,
      [](BinaryWriter& writer, const Record& record) { Codec::Write(writer, record.*Member); },
      [](BinaryReader& reader, Record& record) { Codec::Read(reader, record.*Member); }};
}

// How a record starts: its header text (empty: none) and the versions it is read in; the
// writer writes the highest. Records without a version (HasVersion false) hold their fields
// only.
struct SaveRecordFormat {
  std::string_view Name;
  std::string_view Header;
  int32_t MinVersion = 1;
  int32_t MaxVersion = 1;
  bool HasVersion = true;
};

// Reads a header text and refuses any other; the message names the expected and the found
// header (shortened and escaped, for a damaged file may hold anything there).
void ReadSaveHeader(BinaryReader& reader, const SaveRecordFormat& format);

template <typename Record, std::size_t N>
void WriteSaveFields(BinaryWriter& writer, const Record& record,
                     const std::array<SaveField<Record>, N>& fields, int32_t version) {
  for (const SaveField<Record>& field : fields) {
    if (field.IsHeldBy(version)) field.Write(writer, record);
  }
}

template <typename Record, std::size_t N>
void ReadSaveFields(BinaryReader& reader, Record& record,
                    const std::array<SaveField<Record>, N>& fields, int32_t version) {
  for (const SaveField<Record>& field : fields) {
    if (field.IsHeldBy(version)) field.Read(reader, record);
  }
}

template <typename Record, std::size_t N>
void WriteSaveRecord(BinaryWriter& writer, const Record& record, const SaveRecordFormat& format,
                     const std::array<SaveField<Record>, N>& fields) {
  if (!format.Header.empty()) writer.WriteString(format.Header);
  if (format.HasVersion) writer.WriteInt32(format.MaxVersion);
  WriteSaveFields(writer, record, fields, format.MaxVersion);
}

// A new record (so what the stored version does not hold keeps its default), filled from the
// fields its version holds.
template <typename Record, std::size_t N>
Record ReadSaveRecord(BinaryReader& reader, const SaveRecordFormat& format,
                      const std::array<SaveField<Record>, N>& fields) {
  if (!format.Header.empty()) ReadSaveHeader(reader, format);
  const int32_t version =
      format.HasVersion ? reader.ReadVersion(format.Name, format.MinVersion, format.MaxVersion)
                        : format.MaxVersion;
  Record record;
  ReadSaveFields(reader, record, fields, version);
  return record;
}

}  // namespace frontend
