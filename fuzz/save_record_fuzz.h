#pragma once

// The shared body of the save record fuzz targets: a reader over arbitrary bytes either refuses
// them with BinaryReadException, and only that, or returns a record that writes and reads back
// to the same bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "simulation/core/binary_reader.h"
#include "simulation/core/binary_writer.h"

template <typename Record, typename Read, typename Write>
void FuzzSaveRecord(const uint8_t* data, std::size_t size, Read read, Write write) {
  try {
    simulation::BinaryReader reader(std::span(data, size));
    const Record record = read(reader);
    simulation::BinaryWriter first;
    write(first, record);
    simulation::BinaryReader again(first.Bytes());
    const Record back = read(again);
    if (!again.AtEnd()) __builtin_trap();
    simulation::BinaryWriter second;
    write(second, back);
    if (second.Bytes() != first.Bytes()) __builtin_trap();
  } catch (const simulation::BinaryReadException&) {
  }
}
