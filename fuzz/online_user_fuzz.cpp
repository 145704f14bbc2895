// frontend::SaveRecordSerializer::ReadOnlineUser over arbitrary bytes (see save_record_fuzz.h).

#include "frontend/core/save_record_serializer.h"
#include "fuzz/save_record_fuzz.h"

// Hands the input to the shared FuzzSaveRecord template, instantiated for OnlineLoginRecord with
// that record's own read and write functions, and then returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSaveRecord<frontend::OnlineLoginRecord>(data, size,
                                              &frontend::SaveRecordSerializer::ReadOnlineUser,
                                              &frontend::SaveRecordSerializer::WriteOnlineUser);
  return 0;
}
