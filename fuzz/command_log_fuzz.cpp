// DecodeCommandLog over arbitrary text: it either refuses with BinaryReadException or returns a
// list that encodes and decodes back to itself.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "simulation/model/binary_record_io.h"

using simulation::BinaryReadException;
using simulation::BinaryRecordIO;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto commands = BinaryRecordIO::DecodeCommandLog(text);
    if (BinaryRecordIO::DecodeCommandLog(BinaryRecordIO::EncodeCommandLog(commands)) != commands) {
      __builtin_trap();
    }
  } catch (const BinaryReadException&) {
  }
  return 0;
}
