#pragma once

// The codecs (simulation/core/save_field.h) of BinaryRecordIO's encodings, for the tables of
// records that hold them: date-times, lists, optional values, recorded commands, the level
// set-up and the level statistics. Each writes and reads exactly what BinaryRecordIO does.
//
//   Field<&SlotInfo::SavedTime, TimeCodec>("SavedTime"),
//   Field<&Level::Statistics, PresentCodec<LevelStatisticsCodec>>("Statistics"),

#include <string>

#include "simulation/core/save_field_codecs.h"
#include "simulation/model/binary_record_io.h"

namespace simulation {

struct TimeCodec : FunctionCodec<&BinaryRecordIO::WriteDateTime, &BinaryRecordIO::ReadDateTime> {
  static std::string Type() { return "time"; }
};

struct TextListCodec
    : FunctionCodec<&BinaryRecordIO::WriteStringList, &BinaryRecordIO::ReadStringList> {
  static std::string Type() { return "list<text>"; }
};

struct IntListCodec : FunctionCodec<&BinaryRecordIO::WriteIntList, &BinaryRecordIO::ReadIntList> {
  static std::string Type() { return "list<int32>"; }
};

struct BoolListCodec
    : FunctionCodec<&BinaryRecordIO::WriteBoolList, &BinaryRecordIO::ReadBoolArray> {
  static std::string Type() { return "list<bool>"; }
};

struct FixedQ16ListCodec
    : FunctionCodec<&BinaryRecordIO::WriteFixedQ16List, &BinaryRecordIO::ReadFixedQ16Array> {
  static std::string Type() { return "list<FixedQ16>"; }
};

// The value, or the 32-bit minimum for none.
struct OptionalIntCodec
    : FunctionCodec<&BinaryRecordIO::WriteOptionalInt32, &BinaryRecordIO::ReadOptionalInt32> {
  static std::string Type() { return "optional<int32> (minimum for none)"; }
};

// A presence bool, then the value bool when present.
struct OptionalBoolCodec
    : FunctionCodec<&BinaryRecordIO::WriteOptionalBool, &BinaryRecordIO::ReadOptionalBool> {
  static std::string Type() { return "optional<bool>"; }
};

struct CommandCodec : FunctionCodec<&BinaryRecordIO::WriteCommand, &BinaryRecordIO::ReadCommand> {
  static std::string Type() { return "RecordedCommand"; }
};

struct CommandListCodec
    : FunctionCodec<&BinaryRecordIO::WriteCommandList, &BinaryRecordIO::ReadCommandList> {
  static std::string Type() { return "list<RecordedCommand>"; }
};

struct LevelSetupCodec
    : FunctionCodec<&BinaryRecordIO::WriteLevelSetup, &BinaryRecordIO::ReadLevelSetup> {
  static std::string Type() { return "LevelSetup"; }
};

struct LevelStatisticsCodec
    : FunctionCodec<&BinaryRecordIO::WriteLevelStatistics, &BinaryRecordIO::ReadLevelStatistics> {
  static std::string Type() { return "LevelStatistics"; }
};

}  // namespace simulation
