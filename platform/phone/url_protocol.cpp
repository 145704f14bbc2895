#include "platform/phone/url_protocol.h"

#include <pthread.h>
#include <spdlog/spdlog.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "base/logging.h"

namespace platform::phone {
namespace {

struct Registry {
  std::mutex mutex;
  uint64_t nextId = 1;
  // Newest first when walked backwards.
  std::map<uint64_t, std::shared_ptr<const UrlProtocolClass>> classes;
};

Registry& GetRegistry() {
  static Registry* r = new Registry();
  return *r;
}

// Threads for StartLoading: handlers may block, so the pool grows (4 to 32) instead of making
// work wait behind a blocked handler.
class LoaderPool {
 public:
  static constexpr int kMinThreads = 4;
  static constexpr int kMaxThreads = 32;

  static LoaderPool& Shared() {
    static LoaderPool* pool = new LoaderPool();
    return *pool;
  }

  void Run(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
    if ((idle_ == 0 && threads_ < kMaxThreads) || threads_ < kMinThreads) {
      ++threads_;
      std::thread([this] { Work(); }).detach();
    }
    wake_.notify_one();
  }

 private:
  void Work() {
    pthread_setname_np(pthread_self(), "url-loader");
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      wake_.wait(lock, [this] { return !work_.empty(); });
      --idle_;
      auto work = std::move(work_.front());
      work_.pop_front();
      lock.unlock();
      try {
        work();
      } catch (const std::exception& e) {
        base::GetLogger("UrlProtocol")->error("a URL handler threw: {}", e.what());
      }
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> work_;
  int threads_ = 0;
  int idle_ = 0;
};

}  // namespace

uint64_t RegisterUrlProtocol(UrlProtocolClass protocolClass) {
  auto& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  const uint64_t id = r.nextId++;
  r.classes[id] = std::make_shared<const UrlProtocolClass>(std::move(protocolClass));
  return id;
}

void UnregisterUrlProtocol(uint64_t id) {
  auto& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  r.classes.erase(id);
}

void ResetUrlProtocolsForTesting() {
  auto& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  r.classes.clear();
}

Value UrlProtocolProperty(const UrlRequest& request, const std::string& key) {
  if (!request.properties.is_object()) return nullptr;
  auto it = request.properties.find(key);
  return it == request.properties.end() ? Value() : *it;
}

void SetUrlProtocolProperty(UrlRequest& request, const std::string& key, Value value) {
  if (!request.properties.is_object()) request.properties = Value::object();
  request.properties[key] = std::move(value);
}

void RemoveUrlProtocolProperty(UrlRequest& request, const std::string& key) {
  if (request.properties.is_object()) request.properties.erase(key);
}

namespace detail {

std::shared_ptr<const UrlProtocolClass> FindUrlProtocol(const UrlRequest& request) {
  std::vector<std::shared_ptr<const UrlProtocolClass>> classes;
  {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    for (auto it = r.classes.rbegin(); it != r.classes.rend(); ++it) classes.push_back(it->second);
  }
  // Asked outside the lock: a handler's test may look at the request at length.
  for (auto& c : classes) {
    if (c->canInit && c->make && c->canInit(request)) return c;
  }
  return nullptr;
}

void RunOnLoaderPool(std::function<void()> work) { LoaderPool::Shared().Run(std::move(work)); }

}  // namespace detail
}  // namespace platform::phone
