#pragma once

// The generator of a substitute advertising identifier from device properties, for the logs
// that carry one when the real identifier is withheld; and its stand-in (service name
// "substitute_id"), which answers its script or setting "vendors.substitute_id.generate", else
// a UUID-form text made from the MD5 of the facts, so equal facts give equal identifiers.
//
//   std::string sidfa = Registry::Get().SubstituteIds().Generate({{"model", "iPhone12,1"}});

#include <string>

#include "platform/phone/types.h"
#include "platform/vendors/stand_in.h"

namespace platform::vendors {

class SubstituteIdGenerator {
 public:
  virtual ~SubstituteIdGenerator() = default;
  virtual std::string Generate(const platform::phone::Value& deviceFacts) = 0;
};

class RecordingSubstituteIdGenerator final : public SubstituteIdGenerator, public StandIn {
 public:
  RecordingSubstituteIdGenerator() : StandIn("substitute_id") {}
  std::string Generate(const platform::phone::Value& deviceFacts) override;
};

}  // namespace platform::vendors
