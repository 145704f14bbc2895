// simulation::CampaignRecordIO::ReadCampaign over arbitrary bytes (see save_record_fuzz.h). The
// campaign is not copyable: the record is held by its pointer.

#include <memory>

#include "fuzz/save_record_fuzz.h"
#include "simulation/campaign/campaign_record_io.h"

using simulation::BinaryWriter;
using simulation::Campaign;
using simulation::CampaignRecordIO;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSaveRecord<std::shared_ptr<Campaign>>(
      data, size,
      [](simulation::BinaryReader& r) {
        return std::shared_ptr<Campaign>(CampaignRecordIO::ReadCampaign(r));
      },
      [](BinaryWriter& w, const std::shared_ptr<Campaign>& c) {
        CampaignRecordIO::WriteCampaign(w, *c);
      });
  return 0;
}
