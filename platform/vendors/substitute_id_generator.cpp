#include "platform/vendors/substitute_id_generator.h"

#include "platform/phone/digests.h"

namespace platform::vendors {

std::string RecordingSubstituteIdGenerator::Generate(const platform::phone::Value& deviceFacts) {
  Record("generate", deviceFacts);
  if (const auto answer = Answer("generate"); answer && answer->is_string()) {
    return answer->get<std::string>();
  }
  const std::string hex = platform::phone::HexUpper(platform::phone::Md5(
      deviceFacts.dump(-1, ' ', false, platform::phone::Value::error_handler_t::replace)));
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

}  // namespace platform::vendors
