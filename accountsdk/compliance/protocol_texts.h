#pragma once

// The legal texts' three copies and their transport, shared by the agreement panel and the
// privacy prompt: the delivered copy in the SDK bundle, the online copy under the static-content
// base ("protocols/quorvel/…"), and the cached copy in Documents/protocols with the images of
// the last online text as 1.jpg, 2.jpg, ….
//
//   ProtocolTexts::FetchSwitchEntry([](std::optional<Value> entry) { ... });   // session queue
//   ProtocolTexts::Fetch(base + "protocols/quorvel/license/common.txt", kMaxTextBytes, done);
//
// Only https addresses are fetched, every reply is size-capped, cache writes are atomic and
// take only the names below (a text's own name or a number), so nothing from a text can name a
// path. Completions run on the URL session's queue.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/phone/types.h"

namespace accountsdk {

class ProtocolTexts {
 public:
  static constexpr std::size_t kMaxTextBytes = 2 << 20;
  static constexpr std::size_t kMaxImageBytes = 4 << 20;
  static constexpr std::size_t kMaxImages = 32;
  static constexpr double kTimeoutSeconds = 3;
  static constexpr const char* kTipsName = "tips";

  using Bytes = platform::phone::Bytes;
  using Value = platform::phone::Value;

  // The delivered copy "quorvelbundle.bundle/Contents/Resources/<name>.txt".
  static std::optional<std::string> Delivered(const std::string& name);
  // The SDK bundle's file "<name>.<type>" under the same folder, when within `maxBytes`.
  static std::optional<std::string> BundleText(const std::string& name, const char* type,
                                               std::size_t maxBytes);
  // Documents/protocols/<name>.txt, and whether it exists.
  static std::optional<std::string> Cached(const std::string& name);
  static bool IsCached(const std::string& name);
  // Writes Documents/protocols/<name>.txt; `name` must be a known text name.
  static bool SaveText(const std::string& name, std::string_view text);
  // Documents/protocols/<n>.jpg.
  static bool SaveImage(std::size_t number, const Bytes& data);
  static std::string ImagePath(std::size_t number);

  // GET, cache ignored, 3 s: the body when the reply is 200 and within `maxBytes`; https only.
  static void Fetch(const std::string& url, std::size_t maxBytes,
                    std::function<void(std::optional<Bytes>)> done);
  // The switch file's entry for this game (nothing when the file is unusable or has none).
  static void FetchSwitchEntry(std::function<void(std::optional<Value>)> done);
  // Whether the entry lists the running application's version (",1.0.4,"), or nothing when it
  // has no "iGameVersion".
  static std::optional<bool> ListsThisVersion(const Value& entry);
  // An entry's member as text ("1" for the number 1).
  static std::string Member(const Value& entry, const char* key);

  // The text with every "jpg" removed.
  static std::string RemoveJpg(std::string text);
  // The image addresses of a text, in order: after each image-tag opening, up to its quote.
  static std::vector<std::string> ImageAddresses(std::string_view text);
};

}  // namespace accountsdk
