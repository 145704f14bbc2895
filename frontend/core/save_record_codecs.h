#pragma once

// The codecs of the save records' fields (see save_record_fields.h): primitives, lists, sets,
// collection maps, optional and counted nested records. Every count is checked against the
// bytes left before anything is read, and no list is made with a capacity taken from a count.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontend/core/save_record_fields.h"
#include "simulation/model/binary_record_io.h"

namespace frontend {

inline void WriteSaveCount(BinaryWriter& writer, std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::invalid_argument("a collection of " + std::to_string(count) +
                                " elements is too long for a save record");
  }
  writer.WriteInt32(static_cast<int32_t>(count));
}

struct BoolCodec {
  static void Write(BinaryWriter& w, bool v) { w.WriteBool(v); }
  static void Read(BinaryReader& r, bool& v) { v = r.ReadBool(); }
};

struct ByteCodec {
  static void Write(BinaryWriter& w, uint8_t v) { w.WriteByte(v); }
  static void Read(BinaryReader& r, uint8_t& v) { v = r.ReadByte(); }
};

// A byte that an older layout stored as a bool: read as 0 or 1.
struct ByteAsBoolCodec {
  static void Write(BinaryWriter& w, uint8_t v) { w.WriteBool(v != 0); }
  static void Read(BinaryReader& r, uint8_t& v) { v = r.ReadBool() ? 1 : 0; }
};

struct IntCodec {
  static void Write(BinaryWriter& w, int32_t v) { w.WriteInt32(v); }
  static void Read(BinaryReader& r, int32_t& v) { v = r.ReadInt32(); }
};

struct UInt64Codec {
  static void Write(BinaryWriter& w, uint64_t v) { w.WriteUInt64(v); }
  static void Read(BinaryReader& r, uint64_t& v) { v = r.ReadUInt64(); }
};

struct TextCodec {
  static void Write(BinaryWriter& w, const std::string& v) { w.WriteString(v); }
  static void Read(BinaryReader& r, std::string& v) { v = r.ReadString(); }
};

// A nested record written and read by a pair of functions.
template <auto WriteFn, auto ReadFn>
struct FunctionCodec {
  template <typename T>
  static void Write(BinaryWriter& w, const T& v) {
    WriteFn(w, v);
  }
  template <typename T>
  static void Read(BinaryReader& r, T& v) {
    v = ReadFn(r);
  }
};

using simulation::BinaryRecordIO;
using TimeCodec = FunctionCodec<&BinaryRecordIO::WriteDateTime, &BinaryRecordIO::ReadDateTime>;
using TextListCodec =
    FunctionCodec<&BinaryRecordIO::WriteStringList, &BinaryRecordIO::ReadStringList>;
using IntListCodec = FunctionCodec<&BinaryRecordIO::WriteIntList, &BinaryRecordIO::ReadIntList>;
using BoolListCodec = FunctionCodec<&BinaryRecordIO::WriteBoolList, &BinaryRecordIO::ReadBoolArray>;
using CommandListCodec =
    FunctionCodec<&BinaryRecordIO::WriteCommandList, &BinaryRecordIO::ReadCommandList>;
using LevelSetupCodec =
    FunctionCodec<&BinaryRecordIO::WriteLevelSetup, &BinaryRecordIO::ReadLevelSetup>;
using LevelStatisticsCodec =
    FunctionCodec<&BinaryRecordIO::WriteLevelStatistics, &BinaryRecordIO::ReadLevelStatistics>;

// A set of ints as an int list; read, its items are added to the set.
struct IntSetCodec {
  static void Write(BinaryWriter& w, const std::set<int32_t>& v) {
    WriteSaveCount(w, v.size());
    for (int32_t id : v) w.WriteInt32(id);
  }
  static void Read(BinaryReader& r, std::set<int32_t>& v) {
    for (int32_t id : BinaryRecordIO::ReadIntList(r)) v.insert(id);
  }
};

// A presence bool, then the record when present. A false flag leaves the field as it was.
template <typename Inner>
struct PresentCodec {
  template <typename T>
  static void Write(BinaryWriter& w, const std::optional<T>& v) {
    w.WriteBool(v.has_value());
    if (v.has_value()) Inner::Write(w, *v);
  }
  template <typename T>
  static void Write(BinaryWriter& w, const std::shared_ptr<T>& v) {
    w.WriteBool(v != nullptr);
    if (v != nullptr) Inner::Write(w, *v);
  }
  template <typename T>
  static void Read(BinaryReader& r, std::optional<T>& v) {
    if (!r.ReadBool()) return;
    T value{};
    Inner::Read(r, value);
    v = std::move(value);
  }
  template <typename T>
  static void Read(BinaryReader& r, std::shared_ptr<T>& v) {
    if (!r.ReadBool()) return;
    auto value = std::make_shared<T>();
    Inner::Read(r, *value);
    v = std::move(value);
  }
};

// An int count, then the records. Each record takes at least minBytes.
template <typename Inner, std::size_t MinBytes = 1>
struct CountedCodec {
  template <typename T>
  static void Write(BinaryWriter& w, const std::vector<T>& v) {
    WriteSaveCount(w, v.size());
    for (const T& item : v) Inner::Write(w, item);
  }
  template <typename T>
  static void Read(BinaryReader& r, std::vector<T>& v) {
    const int32_t count = r.ReadCount(MinBytes);
    std::vector<T> items;
    for (int32_t i = 0; i < count; ++i) {
      T item{};
      Inner::Read(r, item);
      items.push_back(std::move(item));
    }
    v = std::move(items);
  }
};

}  // namespace frontend
