#pragma once

// The codecs of save_field.h for primitives and for the shapes records nest in: a presence flag,
// a counted list, an owning pointer, a record written by a pair of functions and a record of
// its own table. Every count is checked against the bytes left before anything is read, and no
// list is made with a capacity taken from a count.
//
//   Field<&Level::Seed, UInt64Codec>("Seed"),
//   Field<&Level::Owner, PresentCodec<TableCodec<kOwnerTable>>>("Owner"),
//   Field<&Campaign::Levels, CountedCodec<TableCodec<kLevelTable>>>("Levels"),

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulation/core/binary_reader.h"
#include "simulation/core/binary_writer.h"
#include "simulation/core/fixed_point.h"
#include "simulation/core/save_field.h"

namespace simulation {

// A collection's count as a signed 32-bit int; std::invalid_argument for one too long for it.
inline void WriteSaveCount(BinaryWriter& writer, std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::invalid_argument("a collection of " + std::to_string(count) +
                                " elements is too long for a record");
  }
  writer.WriteInt32(static_cast<int32_t>(count));
}

struct BoolCodec {
  static std::string Type() { return "bool"; }
  static void Write(BinaryWriter& w, bool v) { w.WriteBool(v); }
  static void Read(BinaryReader& r, bool& v) { v = r.ReadBool(); }
};

struct ByteCodec {
  static std::string Type() { return "byte"; }
  static void Write(BinaryWriter& w, uint8_t v) { w.WriteByte(v); }
  static void Read(BinaryReader& r, uint8_t& v) { v = r.ReadByte(); }
};

// A byte that an older layout stored as a bool: read as 0 or 1.
struct ByteAsBoolCodec {
  static std::string Type() { return "byte as bool"; }
  static void Write(BinaryWriter& w, uint8_t v) { w.WriteBool(v != 0); }
  static void Read(BinaryReader& r, uint8_t& v) { v = r.ReadBool() ? 1 : 0; }
};

struct IntCodec {
  static std::string Type() { return "int32"; }
  static void Write(BinaryWriter& w, int32_t v) { w.WriteInt32(v); }
  static void Read(BinaryReader& r, int32_t& v) { v = r.ReadInt32(); }
};

struct UInt64Codec {
  static std::string Type() { return "uint64"; }
  static void Write(BinaryWriter& w, uint64_t v) { w.WriteUInt64(v); }
  static void Read(BinaryReader& r, uint64_t& v) { v = r.ReadUInt64(); }
};

// Its four bytes as they are: a stored float is never computed with by the rules.
struct FloatCodec {
  static std::string Type() { return "float"; }
  static void Write(BinaryWriter& w, float v) { w.WriteFloat(v); }
  static void Read(BinaryReader& r, float& v) { v = r.ReadFloat(); }
};

struct FixedQ16Codec {
  static std::string Type() { return "FixedQ16"; }
  static void Write(BinaryWriter& w, FixedQ16 v) { w.WriteFixedQ16(v); }
  static void Read(BinaryReader& r, FixedQ16& v) { v = r.ReadFixedQ16(); }
};

struct TextCodec {
  static std::string Type() { return "text"; }
  static void Write(BinaryWriter& w, const std::string& v) { w.WriteString(v); }
  static void Read(BinaryReader& r, std::string& v) { v = r.ReadString(); }
};

// A value written and read by a pair of functions; a codec derives from it and names its type.
//   struct TimeCodec : FunctionCodec<&WriteTime, &ReadTime> {
//     static std::string Type() { return "time"; }
//   };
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

// A record of its own table (save_field.h). One with a version of its own stores it; one without
// is stored in the version of the record it is in.
template <const auto& Table>
struct TableCodec {
  static std::string Type() { return std::string(Table.Format.Name); }
  template <typename T>
  static void Write(BinaryWriter& w, const T& v, int32_t version) {
    if (Table.Format.HasVersion) {
      WriteSaveRecord(w, v, Table);
      return;
    }
    if (!Table.Format.Header.empty()) w.WriteString(Table.Format.Header);
    WriteSaveFields(w, v, Table, version);
  }
  template <typename T>
  static void Read(BinaryReader& r, T& v, int32_t version) {
    if (Table.Format.HasVersion) {
      ReadSaveRecordInto(r, v, Table);
      return;
    }
    if (!Table.Format.Header.empty()) ReadSaveHeader(r, Table.Format);
    ReadSaveFields(r, v, Table, version);
  }
};

// A presence bool, then the value when present. A false flag leaves the field as it was.
template <SaveCodec Inner>
struct PresentCodec {
  static std::string Type() { return "present<" + Inner::Type() + ">"; }
  template <typename T>
  static void Write(BinaryWriter& w, const std::optional<T>& v, int32_t version) {
    w.WriteBool(v.has_value());
    if (v.has_value()) WriteWithCodec<Inner>(w, *v, version);
  }
  template <typename T>
  static void Write(BinaryWriter& w, const std::shared_ptr<T>& v, int32_t version) {
    w.WriteBool(v != nullptr);
    if (v != nullptr) WriteWithCodec<Inner>(w, *v, version);
  }
  template <typename T>
  static void Read(BinaryReader& r, std::optional<T>& v, int32_t version) {
    if (!r.ReadBool()) return;
    T value{};
    ReadWithCodec<Inner>(r, value, version);
    v = std::move(value);
  }
  template <typename T>
  static void Read(BinaryReader& r, std::shared_ptr<T>& v, int32_t version) {
    if (!r.ReadBool()) return;
    auto value = std::make_shared<T>();
    ReadWithCodec<Inner>(r, *value, version);
    v = std::move(value);
  }
};

// A record held by an owning pointer that is never null: the record itself, in place. The
// writer refuses a null pointer (std::invalid_argument).
template <SaveCodec Inner>
struct OwnedCodec {
  static std::string Type() { return Inner::Type(); }
  template <typename T>
  static void Write(BinaryWriter& w, const std::unique_ptr<T>& v, int32_t version) {
    if (v == nullptr) throw std::invalid_argument("a null " + Inner::Type() + " cannot be stored");
    WriteWithCodec<Inner>(w, *v, version);
  }
  template <typename T>
  static void Read(BinaryReader& r, std::unique_ptr<T>& v, int32_t version) {
    auto value = std::make_unique<T>();
    ReadWithCodec<Inner>(r, *value, version);
    v = std::move(value);
  }
};

// An int count, then the elements. Each element takes at least MinBytes, which bounds the
// count a reader accepts by the bytes left.
template <SaveCodec Inner, std::size_t MinBytes = 1>
struct CountedCodec {
  static std::string Type() { return "counted<" + Inner::Type() + ">"; }
  template <typename T>
  static void Write(BinaryWriter& w, const std::vector<T>& v, int32_t version) {
    WriteSaveCount(w, v.size());
    for (const T& item : v) WriteWithCodec<Inner>(w, item, version);
  }
  template <typename T>
  static void Read(BinaryReader& r, std::vector<T>& v, int32_t version) {
    const int32_t count = r.ReadCount(MinBytes);
    std::vector<T> items;
    for (int32_t i = 0; i < count; ++i) {
      T item{};
      ReadWithCodec<Inner>(r, item, version);
      items.push_back(std::move(item));
    }
    v = std::move(items);
  }
};

}  // namespace simulation
