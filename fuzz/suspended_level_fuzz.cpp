// frontend::SaveRecordSerializer::ReadSuspendedLevel over arbitrary bytes (see save_record_fuzz.h).

#include "frontend/core/save_record_serializer.h"
#include "fuzz/save_record_fuzz.h"

// Names SuspendedLevelRecord explicitly because FuzzSaveRecord cannot deduce its record type from
// the two function pointers, then has it compare two successive writings.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSaveRecord<frontend::SuspendedLevelRecord>(
      data, size, &frontend::SaveRecordSerializer::ReadSuspendedLevel,
      &frontend::SaveRecordSerializer::WriteSuspendedLevel);
  return 0;
}
