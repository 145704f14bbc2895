#include "accountsdk/foundation/exchange/qv_download_manager.h"

#include <spdlog/spdlog.h>

#include <mutex>

#include "base/logging.h"
#include "platform/phone/url_session.h"

namespace accountsdk {

using platform::phone::Bytes;
using platform::phone::UrlSession;
using platform::phone::Value;

struct QVDownloadManager::State {
  mutable std::mutex mutex;
  Bytes dataDownload;
  // The status of the last response (0 before one).
  int status = 0;
  std::shared_ptr<platform::phone::UrlSessionDataTask> sessionDataTask;
  std::weak_ptr<UrlSession> session;
  Progress progress;
  Success successDownload;
  Failure failDownload;
};

// The session's delegate: it holds the state, not the manager, so a manager that goes away
// leaves no dangling delegate behind.
class QVDownloadManager::Delegate : public platform::phone::UrlSessionDelegate {
 public:
  explicit Delegate(std::shared_ptr<State> state) : state_(std::move(state)) {}

  void DidReceiveResponse(platform::phone::UrlSessionDataTask&,
                          const platform::phone::UrlResponse& response) override {
    std::lock_guard lock(state_->mutex);
    state_->dataDownload.clear();
    state_->status = response.status;
  }

  void DidReceiveData(platform::phone::UrlSessionDataTask&, const Bytes& chunk) override {
    base::GetLogger("QVDownloadManager")->debug("data.length = {}", chunk.size());
    Progress progress;
    int64_t length = 0;
    {
      std::lock_guard lock(state_->mutex);
      state_->dataDownload.insert(state_->dataDownload.end(), chunk.begin(), chunk.end());
      length = static_cast<int64_t>(state_->dataDownload.size());
      progress = state_->progress;
    }
    if (progress) progress(length);
  }

  void DidComplete(platform::phone::UrlSessionDataTask&,
                   const std::optional<platform::phone::UrlError>& error) override {
    Success success;
    Failure fail;
    Bytes body;
    std::shared_ptr<UrlSession> session;
    int status = 0;
    {
      std::lock_guard lock(state_->mutex);
      success = state_->successDownload;
      fail = state_->failDownload;
      body = state_->dataDownload;
      session = state_->session.lock();
      status = state_->status;
    }
    if (error) {
      if (fail) fail(session, *error);
    } else if (status < 200 || status > 299) {
      // An error page is no download of the file.
      base::GetLogger("QVDownloadManager")->warn("the download ended with HTTP {}", status);
      if (fail) {
        fail(session, platform::phone::UrlError{platform::phone::kUrlErrorBadServerResponse,
                                                "HTTP " + std::to_string(status)});
      }
    } else if (success) {
      success(body);
    }
  }

 private:
  std::shared_ptr<State> state_;
};

QVDownloadManager::QVDownloadManager() : state_(std::make_shared<State>()) {}

QVDownloadManager::~QVDownloadManager() = default;

void QVDownloadManager::DownloadURL(const std::string& url, Progress progress, Success success,
                                    Failure fail) {
  auto session = UrlSession::Create({}, std::make_shared<Delegate>(state_));
  platform::phone::UrlRequest request;
  request.url = url;
  auto task = session->DataTask(std::move(request));
  {
    std::lock_guard lock(state_->mutex);
    state_->progress = std::move(progress);
    state_->successDownload = std::move(success);
    state_->failDownload = std::move(fail);
    state_->dataDownload.clear();
    state_->status = 0;
    state_->sessionDataTask = task;
    state_->session = session;
  }
  task->Resume();
  session->FinishTasksAndInvalidate();
}

Bytes QVDownloadManager::DataDownload() const {
  std::lock_guard lock(state_->mutex);
  return state_->dataDownload;
}

std::shared_ptr<platform::phone::UrlSessionDataTask> QVDownloadManager::SessionDataTask() const {
  std::lock_guard lock(state_->mutex);
  return state_->sessionDataTask;
}

namespace {

std::optional<std::string> Text(const Value& json, const char* name) {
  const auto it = json.find(name);
  if (it == json.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number() || it->is_boolean()) return it->dump();
  return std::nullopt;
}

}  // namespace

std::optional<QVPatchVersion> QVPatchVersion::FromJson(const Value& json) {
  if (!json.is_object()) return std::nullopt;
  return QVPatchVersion{Text(json, "patchVersion"), Text(json, "isCover"),
                        Text(json, "downloadUrl"), Text(json, "size"), Text(json, "md5")};
}

std::optional<QVWaxConfigModel> QVWaxConfigModel::FromJson(const Value& json) {
  if (!json.is_object()) return std::nullopt;
  QVWaxConfigModel model;
  model.baseUrl = Text(json, "baseUrl");
  if (const auto it = json.find("patchVersions"); it != json.end() && it->is_array()) {
    for (const auto& element : *it) {
      if (auto patch = QVPatchVersion::FromJson(element)) model.patchVersions.push_back(*patch);
    }
  }
  return model;
}

}  // namespace accountsdk
