#pragma once

// The save records' tables are written in the simulation's record idiom
// (simulation/core/save_field.h, its codecs in save_field_codecs.h and
// simulation/model/binary_record_codecs.h); this brings its names into the front end and adds
// the codecs only the front end's records use.

#include <cstdint>
#include <set>
#include <string>

#include "simulation/core/save_field.h"
#include "simulation/core/save_field_codecs.h"
#include "simulation/model/binary_record_codecs.h"

namespace frontend {

using simulation::BinaryReader;
using simulation::BinaryReadException;
using simulation::BinaryRecordIO;
using simulation::BinaryWriter;
using simulation::Field;
using simulation::FunctionCodec;
using simulation::ReadSaveRecord;
using simulation::SaveRecordLayouts;
using simulation::SaveTable;
using simulation::TableCodec;
using simulation::WriteSaveCount;
using simulation::WriteSaveRecord;

using simulation::BoolCodec;
using simulation::BoolListCodec;
using simulation::ByteAsBoolCodec;
using simulation::ByteCodec;
using simulation::CommandCodec;
using simulation::CommandListCodec;
using simulation::CountedCodec;
using simulation::IntCodec;
using simulation::IntListCodec;
using simulation::LevelSetupCodec;
using simulation::LevelStatisticsCodec;
using simulation::PresentCodec;
using simulation::TextCodec;
using simulation::TextListCodec;
using simulation::TimeCodec;
using simulation::UInt64Codec;

// A set of ints as an int list; read, its items are added to the set.
struct IntSetCodec {
  static std::string Type() { return "list<int32> as a set"; }
  static void Write(BinaryWriter& w, const std::set<int32_t>& v) {
    WriteSaveCount(w, v.size());
    for (int32_t id : v) w.WriteInt32(id);
  }
  static void Read(BinaryReader& r, std::set<int32_t>& v) {
    for (int32_t id : BinaryRecordIO::ReadIntList(r)) v.insert(id);
  }
};

// The printed layouts of the tables in save_record_serializer_profile.cpp, for
// SaveRecordSerializer::Layout.
std::string ProfileRecordLayouts();

}  // namespace frontend
