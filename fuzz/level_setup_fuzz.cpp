// ReadLevelSetup over arbitrary bytes: it either refuses with BinaryReadException or returns a
// set-up that writes and reads back to itself.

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
    const auto setup = BinaryRecordIO::ReadLevelSetup(reader);
    BinaryWriter writer;
    BinaryRecordIO::WriteLevelSetup(writer, setup);
    BinaryReader again(writer.Bytes());
    if (!(BinaryRecordIO::ReadLevelSetup(again) == setup) || !again.AtEnd()) __builtin_trap();
  } catch (const BinaryReadException&) {
  }
  return 0;
}
