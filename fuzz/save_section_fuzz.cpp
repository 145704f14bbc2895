// simulation::CampaignRecordIO::ReadSaveSection over arbitrary bytes (see save_record_fuzz.h).

#include "fuzz/save_record_fuzz.h"
#include "simulation/campaign/campaign_record_io.h"

// Runs the save section's reader and writer through FuzzSaveRecord, which compares the first and
// second writing, not the input, so unread input bytes raise no trap.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSaveRecord<simulation::SaveSection>(data, size,
                                          &simulation::CampaignRecordIO::ReadSaveSection,
                                          &simulation::CampaignRecordIO::WriteSaveSection);
  return 0;
}
