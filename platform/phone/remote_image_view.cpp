#include "platform/phone/remote_image_view.h"

#include <spdlog/spdlog.h>

#include <list>
#include <mutex>
#include <utility>

#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/ui_thread.h"
#include "platform/phone/url_session.h"

namespace platform::phone {
namespace {

class PictureCache {
 public:
  std::shared_ptr<const Image> Find(const std::string& url) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == url) {
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.front().second;
      }
    }
    return nullptr;
  }
  void Put(const std::string& url, std::shared_ptr<const Image> image) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == url) {
        entries_.erase(it);
        break;
      }
    }
    entries_.emplace_front(url, std::move(image));
    while (entries_.size() > RemoteImageView::kCacheEntries) entries_.pop_back();
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }
  std::size_t Size() {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

 private:
  std::mutex mutex_;
  std::list<std::pair<std::string, std::shared_ptr<const Image>>> entries_;
};

PictureCache& Cache() {
  static PictureCache* cache = new PictureCache();
  return *cache;
}

}  // namespace

// The view's side of a transfer. Touched on the main thread only: the view detaches it when it
// goes, and the completion hops to the main queue before it looks.
struct RemoteImageView::Pending {
  RemoteImageView* view = nullptr;
  uint64_t generation = 0;
  std::shared_ptr<UrlSessionDataTask> task;
};

RemoteImageView::RemoteImageView() = default;

RemoteImageView::~RemoteImageView() {
  if (pending_) {
    pending_->view = nullptr;
    if (pending_->task) pending_->task->Cancel();
  }
}

bool RemoteImageView::Loading() const { return pending_ != nullptr; }

void RemoteImageView::Load(const std::string& url) {
  RequireMainThread("RemoteImageView::Load");
  url_ = url;
  const uint64_t generation = ++generation_;
  if (pending_) {
    pending_->view = nullptr;
    if (pending_->task) pending_->task->Cancel();
    pending_.reset();
  }
  if (auto cached = Cache().Find(url)) {
    SetImage(std::move(cached));
    return;
  }
  auto pending = std::make_shared<Pending>();
  pending->view = this;
  pending->generation = generation;
  UrlRequest request;
  request.url = url;
  request.timeout = kTimeout;
  std::weak_ptr<Pending> weak = pending;
  const std::string shown = request.LoggableUrl();
  pending->task = UrlSession::Shared()->DataTask(
      request, [weak, url, shown](std::optional<Bytes> data, std::optional<UrlResponse> response,
                                  std::optional<UrlError> error) {
        std::shared_ptr<const Image> image;
        if (!error && data && response && response->status >= 200 && response->status < 300) {
          image = Image::FromPng(*data, 1, url);
          if (image) Cache().Put(url, image);
        }
        if (!image && !(error && error->code == kUrlErrorCancelled)) {
          base::GetLogger("RemoteImageView")
              ->info("no picture from {}: {}", shown,
                     error ? error->code : (response ? response->status : 0));
        }
        DispatchQueue::Main().Async([weak, image] {
          const auto p = weak.lock();
          if (p && p->view) p->view->Finish(p->generation, image);
        });
      });
  pending_ = pending;
  pending->task->Resume();
}

void RemoteImageView::Finish(uint64_t generation, std::shared_ptr<const Image> image) {
  if (generation != generation_) return;
  pending_.reset();
  if (image) SetImage(std::move(image));
}

void RemoteImageView::ClearCacheForTesting() { Cache().Clear(); }

std::size_t RemoteImageView::CacheSizeForTesting() { return Cache().Size(); }

}  // namespace platform::phone
