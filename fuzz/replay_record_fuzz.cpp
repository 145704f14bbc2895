// frontend::SaveRecordSerializer::ReadReplayRecord over arbitrary bytes (see save_record_fuzz.h).

#include "frontend/core/save_record_serializer.h"
#include "fuzz/save_record_fuzz.h"

// Gives the shared body the replay record's reader and writer; a BinaryReadException ends the
// input quietly, while another exception would escape and stop the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSaveRecord<frontend::ReplayRecord>(data, size,
                                         &frontend::SaveRecordSerializer::ReadReplayRecord,
                                         &frontend::SaveRecordSerializer::WriteReplayRecord);
  return 0;
}
