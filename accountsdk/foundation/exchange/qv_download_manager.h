#pragma once

// A one-file downloader that reports progress and hands the downloaded bytes to a completion
// handler, and the JSON-mapped records of a patch-version list. Nothing in the SDK starts a
// download or reads a patch list yet; they are part of its toolbox.
//
//   QVDownloadManager download;
//   download.DownloadURL(url, [](int64_t soFar) { ... }, [](const Bytes& body) { ... },
//                        [](const auto& session, const UrlError& error) { ... });
//
// Only a 2xx reply ends in the success handler; a transport error, and a reply of another
// status (its body is an error page, not the file: kUrlErrorBadServerResponse, "HTTP <status>"),
// reach the failure handler. Progress gets the
// cumulative length after each chunk. All handlers run on the session's background queue. A
// second download on the same object replaces the handlers and the buffer of the first.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/types.h"
#include "platform/phone/url_request.h"

namespace platform::phone {
class UrlSession;
class UrlSessionDataTask;
}  // namespace platform::phone

namespace accountsdk {

class QVDownloadManager {
 public:
  using Progress = std::function<void(int64_t received)>;
  using Success = std::function<void(const platform::phone::Bytes& body)>;
  using Failure = std::function<void(const std::shared_ptr<platform::phone::UrlSession>& session,
                                     const platform::phone::UrlError& error)>;

  QVDownloadManager();
  ~QVDownloadManager();
  QVDownloadManager(const QVDownloadManager&) = delete;
  QVDownloadManager& operator=(const QVDownloadManager&) = delete;

  void DownloadURL(const std::string& url, Progress progress, Success success, Failure fail);

  // The bytes received so far.
  platform::phone::Bytes DataDownload() const;
  std::shared_ptr<platform::phone::UrlSessionDataTask> SessionDataTask() const;

 private:
  struct State;
  class Delegate;
  std::shared_ptr<State> state_;
};

// One patch of the list; every field a text from the JSON member of its name.
struct QVPatchVersion {
  std::optional<std::string> patchVersion;
  std::optional<std::string> isCover;
  std::optional<std::string> downloadUrl;
  std::optional<std::string> size;
  std::optional<std::string> md5;

  static std::optional<QVPatchVersion> FromJson(const platform::phone::Value& json);
  friend bool operator==(const QVPatchVersion&, const QVPatchVersion&) = default;
};

// The list: each element of the JSON array "patchVersions" that is an object becomes a patch.
struct QVWaxConfigModel {
  std::vector<QVPatchVersion> patchVersions;
  std::optional<std::string> baseUrl;

  static std::optional<QVWaxConfigModel> FromJson(const platform::phone::Value& json);
  friend bool operator==(const QVWaxConfigModel&, const QVWaxConfigModel&) = default;
};

}  // namespace accountsdk
