// ProfileUpload::ReadBundle over arbitrary downloaded bytes, gzip-compressed or plain (the
// decompression capped), and the bundle record itself (see save_record_fuzz.h).

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "frontend/core/profile_upload.h"
#include "frontend/core/save_record_serializer.h"
#include "fuzz/save_record_fuzz.h"

namespace {

// The bundles seen here are small: a low cap keeps each run fast and still passes it.
constexpr std::size_t kCap = 1 << 20;

// Every failed attempt is logged; the fuzzer would spend its time writing them.
const bool kQuiet = [] {
  base::GetLogger("ProfileUpload")->set_level(spdlog::level::off);
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using frontend::SaveRecordSerializer;
  FuzzSaveRecord<frontend::ProfileBundle>(data, size, &SaveRecordSerializer::ReadProfileBundle,
                                          &SaveRecordSerializer::WriteProfileBundle);
  frontend::ProfileUpload upload;
  if (upload.ReadBundle(std::span(data, size), kCap)) {
    if (!upload.Downloaded) __builtin_trap();
    const std::vector<uint8_t> packed = frontend::ProfileUpload::Pack(*upload.Downloaded);
    frontend::ProfileUpload again;
    if (!again.ReadBundle(packed, kCap) ||
        frontend::ProfileUpload::Pack(*again.Downloaded) != packed) {
      __builtin_trap();
    }
  }
  return 0;
}
