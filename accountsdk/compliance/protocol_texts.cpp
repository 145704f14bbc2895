/*
 * Reads, downloads and stores the legal texts, and picks values out of the small JSON entry that
 * steers them. File access by text name passes KnownName first, and cache writes go through Save,
 * which creates the folder and replaces files atomically. Downloads go through Fetch, which
 * reduces every failure to an empty optional; FetchSwitchEntry builds on it to extract one game's
 * entry. Member and ListsThisVersion then interpret that entry, while RemoveJpg and ImageAddresses
 * work on text alone. The class keeps no state of its own, so calls share only the files on disk.
 */
#include "accountsdk/compliance/protocol_texts.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "base/logging.h"
#include "platform/phone/bundle.h"
#include "platform/phone/file_util.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/url.h"
#include "platform/phone/url_session.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

std::shared_ptr<spdlog::logger> ProtocolTextsLog() { return base::GetLogger("ProtocolTexts"); }

constexpr std::string_view kImageOpening = "<img src=\"";

// The gate for names that become part of a path. A new text must be added here, or reading and
// saving it fail without a log line.
bool KnownName(const std::string& name) {
  return name == "license" || name == "privacy" || name == "protocol" ||
         name == ProtocolTexts::kTipsName;
}

std::filesystem::path Folder() { return Sandbox::Documents() / "protocols"; }

std::optional<std::string> ReadText(const std::filesystem::path& path,
                                    std::size_t maxBytes = ProtocolTexts::kMaxTextBytes) {
  // An unreadable file and a missing one look the same to callers: both give nothing.
  auto bytes = ReadFile(path, maxBytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Save(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  // The folder is created on demand at each save, so no set-up call is needed before the first
  // one.
  if (!CreateDirectories(Folder())) {
    ProtocolTextsLog()->warn("创建文件夹失败！");
    return false;
  }
  // Mode 0600 lets only the owner read and write the file. The atomic write means a reader finds
  // either the old text or the new one, not a half-written file.
  const auto written = WriteAtomically(path, bytes, 0600);
  if (!written) {
    ProtocolTextsLog()->warn("保存失败 {}", path.filename().string());
    return false;
  }
  ProtocolTextsLog()->info("保存成功 {}", path.filename().string());
  return true;
}

}  // namespace

std::optional<std::string> ProtocolTexts::Delivered(const std::string& name) {
  if (!KnownName(name)) return std::nullopt;
  return BundleText(name, "txt", kMaxTextBytes);
}

// Unlike Delivered, this does not check the name, so callers should pass fixed names such as
// "permissions".
std::optional<std::string> ProtocolTexts::BundleText(const std::string& name, const char* type,
                                                     std::size_t maxBytes) {
  const auto path =
      Bundle::Main().PathForResource("quorvelbundle.bundle/Contents/Resources/" + name, type);
  if (!path) return std::nullopt;
  return ReadText(*path, maxBytes);
}

std::optional<std::string> ProtocolTexts::Cached(const std::string& name) {
  if (!KnownName(name)) return std::nullopt;
  return ReadText(Folder() / (name + ".txt"));
}

bool ProtocolTexts::IsCached(const std::string& name) {
  return KnownName(name) && Exists(Folder() / (name + ".txt"));
}

bool ProtocolTexts::SaveText(const std::string& name, std::string_view text) {
  if (!KnownName(name) || text.size() > kMaxTextBytes) return false;
  return Save(Folder() / (name + ".txt"),
              {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::string ProtocolTexts::ImagePath(std::size_t number) {
  return (Folder() / (std::to_string(number) + ".jpg")).string();
}

bool ProtocolTexts::SaveImage(std::size_t number, const Bytes& data) {
  // Images are numbered from 1, so 0 is refused and kMaxImages itself is still accepted. The
  // number is the only variable part of the file name.
  if (number == 0 || number > kMaxImages || data.size() > kMaxImageBytes) return false;
  return Save(ImagePath(number), data);
}

void ProtocolTexts::Fetch(const std::string& url, std::size_t maxBytes,
                          std::function<void(std::optional<Bytes>)> done) {
  const auto parsed = Url::Parse(url);
  if (!parsed || parsed->Scheme() != "https") {
    ProtocolTextsLog()->warn("not fetched: only https addresses are");
    // A refused address is answered on the calling thread, before Fetch returns, so callers must
    // be ready for done to run that early.
    done(std::nullopt);
    return;
  }
  UrlRequest request;
  request.url = url;
  request.timeout = kTimeoutSeconds;
  // Skips the URL cache so that a changed text on the server is seen at the next load.
  request.cachePolicy = CachePolicy::ReloadIgnoringLocalCacheData;
  auto task = UrlSession::Shared()->DataTask(
      std::move(request), [maxBytes, done = std::move(done)](std::optional<Bytes> data,
                                                             std::optional<UrlResponse> response,
                                                             std::optional<UrlError> error) {
        // Only status 200 with a body counts as success. With no response at all the log shows the
        // error's description, or status 0 if there is no error either.
        if (error || !response || response->status != 200 || !data) {
          ProtocolTextsLog()->warn(
              "{}---{}", "fetch",
              error ? error->description
                    : "status " + std::to_string(response ? response->status : 0));
          done(std::nullopt);
          return;
        }
        // The limit is checked on the body once received; a reply of exactly maxBytes passes.
        if (data->size() > maxBytes) {
          ProtocolTextsLog()->warn("fetch: {} bytes is more than {}", data->size(), maxBytes);
          done(std::nullopt);
          return;
        }
        done(std::move(data));
      });
  // A session task is created suspended, so without this call the request would never start and
  // done would never run.
  task->Resume();
}

void ProtocolTexts::FetchSwitchEntry(std::function<void(std::optional<Value>)> done) {
  // Read here, on the caller's thread; the completion runs on the session's queue.
  const std::string game = QuorvelSDK::GetQuorvelGame().value_or("");
  Fetch(CHNGDPRManage::StaticBaseUrl() + CHNGDPRManage::kSwitchPath, kMaxTextBytes,
        [game, done = std::move(done)](std::optional<Bytes> data) {
          // Two kinds of absence are kept apart: a failed download passes an empty optional, while
          // a file that is malformed or lacks this game passes an empty object. The privacy prompt
          // relies on this to choose between local text and the common online notice.
          if (!data) {
            done(std::nullopt);
            return;
          }
          const auto file = ParseJsonBounded(
              std::string_view(reinterpret_cast<const char*>(data->data()), data->size()),
              kMaxTextBytes);
          if (!file || !file->is_object() || !file->contains(game) || !(*file)[game].is_object()) {
            done(Value::object());
            return;
          }
          done((*file)[game]);
        });
}

// Lets callers compare switches as text whichever way the file writes them: 1 and "1" both give
// "1". Missing and null members give empty text, and other kinds give their JSON form, so true
// becomes "true".
std::string ProtocolTexts::Member(const Value& entry, const char* key) {
  if (!entry.is_object() || !entry.contains(key)) return {};
  const Value& v = entry[key];
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  if (v.is_null()) return {};
  return v.dump();
}

std::optional<bool> ProtocolTexts::ListsThisVersion(const Value& entry) {
  if (!entry.is_object() || !entry.contains("iGameVersion")) return std::nullopt;
  const std::string versions = Member(entry, "iGameVersion");
  const std::string version = Bundle::Main().InfoString("CFBundleShortVersionString").value_or("");
  ProtocolTextsLog()->info("gameVersion {}", versions);
  ProtocolTextsLog()->info("versionCode ,{},", version);
  // The commas on both sides make the match exact: version 1.0 is not found in ",1.0.4,". The
  // first and last versions in the list therefore need their outer commas too. An unknown running
  // version counts as not listed.
  return !version.empty() && versions.find("," + version + ",") != std::string::npos;
}

std::string ProtocolTexts::RemoveJpg(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Matches the three letters anywhere, not just in a file ending: "a.jpg" becomes "a." and
    // "1jpg2" becomes "12". Near the end of the text compare looks at what is left, so it does not
    // overrun.
    if (text.compare(i, 3, "jpg") == 0) {
      i += 3;
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

std::vector<std::string> ProtocolTexts::ImageAddresses(std::string_view text) {
  std::vector<std::string> out;
  std::size_t at = text.find(kImageOpening);
  while (at != std::string_view::npos && out.size() < kMaxImages) {
    const std::size_t start = at + kImageOpening.size();
    const std::size_t next = text.find(kImageOpening, start);
    // Each piece stops where the next image tag opens, so an address with no closing quote cannot
    // swallow the following image. For the last image the piece runs to the end of the text.
    const std::string_view piece =
        text.substr(start, (next == std::string_view::npos ? text.size() : next) - start);
    std::string address(piece.substr(0, piece.find('"')));
    // Line breaks inside a wrapped address are dropped so that it forms one continuous string.
    std::erase(address, '\n');
    std::erase(address, '\r');
    out.push_back(std::move(address));
    at = next;
  }
  return out;
}

}  // namespace accountsdk
