#pragma once

// The shared value types of the phone layer.
//
// `Value` is the layer's dictionary-and-list value: JSON with its insertion order kept, since
// several rules join a dictionary's entries in the order they were added. A null `Value` means
// absent. `Bytes` holds binary data: cipher texts, digests, file contents.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform::phone {

using Value = nlohmann::ordered_json;
using Bytes = std::vector<uint8_t>;

}  // namespace platform::phone
