// ReadLevelStatistics over arbitrary bytes: it either refuses with BinaryReadException or
// returns a record whose written form reads back and writes again to the same bytes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "simulation/model/binary_record_io.h"

using simulation::BinaryReader;
using simulation::BinaryReadException;
using simulation::BinaryRecordIO;
using simulation::BinaryWriter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    BinaryReader reader(std::span(data, size));
    BinaryWriter first;
    BinaryRecordIO::WriteLevelStatistics(first, BinaryRecordIO::ReadLevelStatistics(reader));
    BinaryReader again(first.Bytes());
    BinaryWriter second;
    BinaryRecordIO::WriteLevelStatistics(second, BinaryRecordIO::ReadLevelStatistics(again));
    if (second.Bytes() != first.Bytes() || !again.AtEnd()) __builtin_trap();
  } catch (const BinaryReadException&) {
  }
  return 0;
}
