#pragma once

// The parameters of one share, read from the game's JSON text: `type` ("1" link, "2" photo,
// "3" video for Facebook; LINE also takes "4", a text), `linkUrl`, `photoUri` (a file path, or
// for Facebook also an HTTPS address), `videoUrl` and `Description` (read from the key
// "description"). A text that is no JSON object, or larger than kMaxJsonBytes, gives an empty
// model; a key holding a whole number counts as its decimal text, any other value as empty.
//
//   const QVFBShareModel model = QVFBShareModel::FromJson(R"({"type":"1","linkUrl":"https://x"})");

#include <cstddef>
#include <string>
#include <string_view>

namespace accountsdk {

struct QVFBShareModel {
  static constexpr std::size_t kMaxJsonBytes = 1 << 16;

  std::string type;
  std::string linkUrl;
  std::string photoUri;
  std::string videoUrl;
  std::string Description;

  static QVFBShareModel FromJson(std::string_view json);
};

}  // namespace accountsdk
