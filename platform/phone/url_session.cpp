/*
 * Runs HTTP requests as tasks. A load goes to a registered URL-protocol handler or to the shared
 * HttpTransport, and both report back through OnResponse, OnData, OnFinish and OnRedirect. Loads
 * are numbered by generation, and a report with an outdated number is dropped, which is how
 * redirects and Cancel shut out late callbacks. Finish closes the task once and passes the outcome
 * to the delegate queue, or calls back inline for SendSynchronous. The session holds a started
 * task until its completion has returned; once invalidated, it lets its delegate go when the last
 * such task ends.
 */
#include "platform/phone/url_session.h"

#include <spdlog/spdlog.h>
#include <strings.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <stdexcept>
#include <utility>

#include "base/http_redirect.h"
#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/http_transport.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/settings.h"
#include "platform/phone/url.h"
#include "platform/phone/url_protocol.h"

namespace platform::phone {
namespace {

std::atomic<uint64_t> g_nextTaskId{1};
// Raised when a task starts (or is cancelled while suspended) and lowered after its completion has
// returned, so zero also means that no completion is still executing.
std::atomic<int64_t> g_inFlight{0};

// Process-wide state shared by all sessions. The observer sits behind a shared_ptr so that Observe
// can copy it under the lock and call it after unlocking.
struct Observation {
  std::mutex mutex;
  std::shared_ptr<UrlSession::Observer> observer;
  MainThreadBlockStats blocks;
};

Observation& Observed() {
  // Allocated once and not destroyed, so a task that ends on another thread during process exit
  // still finds a live mutex.
  static Observation* o = new Observation();
  return *o;
}

base::LoggerPtr Log() { return base::GetLogger("UrlSession"); }

// Methods are compared without regard to case here: a request's method is the caller's text.
std::string UpperCase(std::string text) {
  // The cast matters: std::toupper is undefined for a negative char other than EOF, which a byte
  // above 127 can be.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool SameOrigin(const Url& a, const Url& b) {
  return a.Scheme() == b.Scheme() && strcasecmp(a.Host().c_str(), b.Host().c_str()) == 0 &&
         a.Port() == b.Port();
}

// The request a redirect leads to, by base::HttpRedirect's rule. Nothing when it is not to be
// followed (the task then ends with the redirect's own response): no usable Location, a step
// down from https to plain http, or a redirect to another origin (scheme, host, port) that
// would send the body again (307, 308, and any other that keeps the method).
std::optional<UrlRequest> RedirectRequest(const UrlRequest& from, const UrlResponse& response) {
  const auto location = response.Header("Location");
  if (!location || location->empty()) return std::nullopt;
  const auto source = Url::Parse(from.url);
  // Location may be relative: "/probe" is resolved against the URL of the hop that was redirected,
  // not against the task's first URL.
  const auto target = Url::Resolve(from.url, *location);
  if (!source || !target) return std::nullopt;
  // Only the step down is refused here. A step from http up to https passes, but counts as a
  // change of origin below.
  if (source->Scheme() == "https" && target->Scheme() != "https") {
    Log()->warn("the redirect from {} to {} leaves https; not followed", StripQuery(from.url),
                StripQuery(target->Text()));
    return std::nullopt;
  }
  UrlRequest next = from;
  next.url = target->Text();
  // Decides whether the body survives: a POST answered with 302 goes on as a GET without a body,
  // while 307 keeps both method and body.
  const bool toGet = base::HttpRedirect::BecomesGet(response.status, UpperCase(from.method));
  if (toGet) {
    next.method = "GET";
    next.body.clear();
  }
  const bool sameOrigin = SameOrigin(*source, *target);
  // Must follow the clearing of the body above. A POST sent to another host by 302 has an empty
  // body by now and passes; by 307 it still has its body and is refused.
  if (!sameOrigin && !next.body.empty()) {
    Log()->warn("the redirect from {} to {} would send the body to another origin; not followed",
                StripQuery(from.url), StripQuery(target->Text()));
    return std::nullopt;
  }
  std::erase_if(next.headers, [&](const auto& h) {
    return !base::HttpRedirect::KeepsHeader(h.first, toGet, sameOrigin);
  });
  return next;
}

}  // namespace

// The client that a URL-protocol handler reports to: forwards to its task, for the one load it
// was made for.
class TaskProtocolClient final : public UrlProtocolClient {
 public:
  // Holds the task weakly: the task owns the handler and the handler may own this client, so a
  // strong pointer could close a cycle. Reports for a task that is gone are dropped.
  TaskProtocolClient(std::weak_ptr<UrlSessionDataTask> task, uint64_t generation)
      : task_(std::move(task)), generation_(generation) {}
  void DidReceiveResponse(const UrlResponse& response, bool) override {
    if (auto t = task_.lock()) t->OnResponse(generation_, response);
  }
  void DidLoad(const Bytes& data) override {
    if (auto t = task_.lock()) t->OnData(generation_, data);
  }
  void DidFinish() override {
    if (auto t = task_.lock()) t->OnFinish(generation_, std::nullopt);
  }
  void DidFail(const UrlError& error) override {
    if (auto t = task_.lock()) t->OnFinish(generation_, error);
  }
  void WasRedirected(UrlRequest next, const UrlResponse& redirect) override {
    // A handler's redirect comes without a body, so if the delegate declines it, the task ends
    // with the response alone.
    if (auto t = task_.lock()) t->OnRedirect(generation_, std::move(next), redirect, {});
  }

 private:
  std::weak_ptr<UrlSessionDataTask> task_;
  uint64_t generation_;
};

// --- UrlSessionDataTask ---------------------------------------------------------------------

UrlSessionDataTask::UrlSessionDataTask(std::shared_ptr<UrlSession> session, UrlRequest request,
                                       Completion completion, bool deliverInline)
    : id_(g_nextTaskId++),
      session_(std::move(session)),
      original_(std::move(request)),
      completion_(std::move(completion)),
      inline_(deliverInline),
      current_(original_) {}

UrlSessionDataTask::~UrlSessionDataTask() = default;

UrlSessionDataTask::State UrlSessionDataTask::GetState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

// Returns a copy, because a redirect can replace the request on another thread as soon as the lock
// is released.
UrlRequest UrlSessionDataTask::CurrentRequest() const {
  std::lock_guard lock(mutex_);
  return current_;
}

std::optional<UrlResponse> UrlSessionDataTask::Response() const {
  std::lock_guard lock(mutex_);
  return response_;
}

bool UrlSessionDataTask::Current(uint64_t generation) const {
  std::lock_guard lock(mutex_);
  return !finished_ && generation == generation_;
}

// Only the first call on a suspended task has an effect; a repeated Resume, or one after Cancel,
// returns at once.
void UrlSessionDataTask::Resume() {
  {
    std::lock_guard lock(mutex_);
    if (state_ != State::Suspended) return;
    state_ = State::Running;
  }
  // Counted and registered before the load starts, since a load may finish before StartLoad
  // returns and would then undo what had not been done. Registration also keeps the task alive
  // when the caller drops its pointer.
  ++g_inFlight;
  session_->TaskStarted(shared_from_this());
  const double asked = original_.timeout > 0 ? original_.timeout : session_->config_.timeout;
  UrlSession::Observe(original_, asked);
  StartLoad(original_);
}

// Entered from Resume and again for a followed redirect. It takes a new generation, so reports of
// the previous load no longer match.
void UrlSessionDataTask::StartLoad(UrlRequest request) {
  auto protocolClass = detail::FindUrlProtocol(request);
  uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    // A task cancelled while the delegate was deciding on a redirect stops here instead of loading
    // the next hop.
    if (finished_) return;
    generation = ++generation_;
    current_ = request;
  }
  if (!protocolClass) {
    LoadNative(request, generation);
    return;
  }
  UrlRequest canonical = protocolClass->canonical ? protocolClass->canonical(request) : request;
  auto client = std::make_shared<TaskProtocolClient>(weak_from_this(), generation);
  auto protocol = protocolClass->make(canonical, client);
  // A handler class may match and still make no handler; the transport then sends the request as
  // it was asked, not its canonical form.
  if (!protocol) {
    LoadNative(request, generation);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // The mutex was free while the handler was being made, so a Cancel may have come in between.
    // The new handler is then dropped without being started.
    if (finished_ || generation != generation_) return;
    current_ = canonical;
    protocol_ = protocol;
  }
  // The captured pointer keeps the handler alive through StartLoading even if the task releases it
  // meanwhile.
  detail::RunOnLoaderPool([protocol] { protocol->StartLoading(); });
}

void UrlSessionDataTask::LoadNative(const UrlRequest& request, uint64_t generation) {
  TransferRequest wanted;
  wanted.request = request;
  // Worked out per load, so a redirect hop starts with the full time-out again.
  wanted.timeoutSeconds = session_->EffectiveTimeout(request);
  wanted.jar = session_->jar_;
  const uint64_t transfer = HttpTransport::Shared().Start(
      std::move(wanted), [weak = weak_from_this(), generation, request](TransferOutcome outcome) {
        auto self = weak.lock();
        if (!self) return;
        if (outcome.error) {
          self->OnFinish(generation, outcome.error);
          return;
        }
        if (outcome.response && base::HttpRedirect::IsRedirect(outcome.response->status)) {
          // When the redirect may not be followed, control falls through and the 3xx is reported
          // as the final response, with its body.
          if (auto next = RedirectRequest(request, *outcome.response)) {
            self->OnRedirect(generation, std::move(*next), *outcome.response,
                             std::move(outcome.body));
            return;
          }
        }
        // Relies on the transport to supply a response whenever it reports no error.
        self->OnResponse(generation, *outcome.response);
        if (!outcome.body.empty()) self->OnData(generation, outcome.body);
        self->OnFinish(generation, std::nullopt);
      });
  std::lock_guard lock(mutex_);
  // The callback may have run before Start returned. If it moved the task on to another hop,
  // storing this id would make Cancel aim at the wrong transfer.
  if (generation == generation_) transferId_ = transfer;
}

// Call it without holding mutex_, because the inline case runs fn at once and fn may lock it.
// Inline delivery is what lets SendSynchronous block a thread that the session's queue itself may
// need.
void UrlSessionDataTask::Deliver(std::function<void()> fn) {
  if (inline_) {
    fn();
  } else {
    session_->queue_->Async(std::move(fn));
  }
}

void UrlSessionDataTask::OnResponse(uint64_t generation, const UrlResponse& response) {
  {
    std::lock_guard lock(mutex_);
    if (finished_ || generation != generation_) return;
    response_ = response;
  }
  // With a completion the response is only stored; Finish hands it over together with the data.
  if (completion_) return;
  Deliver([self = shared_from_this(), response] {
    if (auto d = self->session_->Delegate()) d->DidReceiveResponse(*self, response);
  });
}

void UrlSessionDataTask::OnData(uint64_t generation, const Bytes& data) {
  {
    std::lock_guard lock(mutex_);
    if (finished_ || generation != generation_) return;
    // A completion gets the whole body at the end, so chunks are gathered here. Without one, the
    // chunks go straight to the delegate and data_ stays empty.
    if (completion_) {
      data_.insert(data_.end(), data.begin(), data.end());
      return;
    }
  }
  Deliver([self = shared_from_this(), data] {
    if (auto d = self->session_->Delegate()) d->DidReceiveData(*self, data);
  });
}

void UrlSessionDataTask::OnFinish(uint64_t generation, std::optional<UrlError> error) {
  // The lock is released before Finish, which tests finished_ again, so a Cancel slipping in
  // between still yields a single completion.
  if (!Current(generation)) return;
  Finish(std::move(error));
}

void UrlSessionDataTask::OnRedirect(uint64_t generation, UrlRequest next,
                                    const UrlResponse& response, Bytes body) {
  std::shared_ptr<UrlProtocol> old;
  bool tooMany = false;
  {
    std::lock_guard lock(mutex_);
    if (finished_ || generation != generation_) return;
    // Whatever the old load still reports is stale from here on.
    ++generation_;
    old = std::move(protocol_);
    transferId_ = 0;
    response_ = response;
    // Ten redirects are followed; the eleventh makes the count 11 > 10 and ends the task, with
    // that last redirect as its stored response.
    tooMany = ++redirects_ > kMaxRedirects;
  }
  if (old) detail::RunOnLoaderPool([old] { old->StopLoading(); });
  if (tooMany) {
    Finish(MakeUrlError(kUrlErrorTooManyRedirects));
    return;
  }
  auto delegate = session_->Delegate();
  if (!delegate) {
    StartLoad(std::move(next));
    return;
  }
  // No load is active while the delegate decides. A Cancel in that time finishes the task, and
  // both StartLoad and the reports below then do nothing.
  Deliver([self = shared_from_this(), delegate, next = std::move(next), response,
           body = std::move(body)]() mutable {
    auto decided = delegate->WillRedirect(*self, response, std::move(next));
    if (decided) {
      self->StartLoad(std::move(*decided));
      return;
    }
    // Declined: the task ends with the redirect response itself.
    uint64_t generation;
    {
      std::lock_guard lock(self->mutex_);
      // Takes the number that the redirect raised, since reports under the old load's number would
      // be rejected.
      generation = self->generation_;
    }
    self->OnResponse(generation, response);
    if (!body.empty()) self->OnData(generation, body);
    self->OnFinish(generation, std::nullopt);
  });
}

void UrlSessionDataTask::Cancel() {
  uint64_t transfer = 0;
  std::shared_ptr<UrlProtocol> protocol;
  {
    std::lock_guard lock(mutex_);
    if (finished_ || state_ == State::Canceling) return;
    if (state_ == State::Suspended) {
      // A task cancelled before it ran still completes, once.
      ++g_inFlight;
    }
    state_ = State::Canceling;
    // Outdates the load's reports before the transfer and handler are told to stop, which happens
    // after the lock is released.
    ++generation_;
    transfer = transferId_;
    protocol = std::move(protocol_);
  }
  // Has no effect for a task already in the set. For one cancelled before Resume, it provides the
  // entry that TaskEnded removes.
  session_->TaskStarted(shared_from_this());
  if (transfer) HttpTransport::Shared().Cancel(transfer);
  if (protocol) detail::RunOnLoaderPool([protocol] { protocol->StopLoading(); });
  // Calls Finish directly, because OnFinish would reject the generation just outdated.
  Finish(MakeUrlError(kUrlErrorCancelled));
}

void UrlSessionDataTask::Finish(std::optional<UrlError> error) {
  std::optional<UrlResponse> response;
  Bytes data;
  {
    std::lock_guard lock(mutex_);
    // The first caller decides the outcome; a later success, failure or cancellation is ignored.
    if (finished_) return;
    finished_ = true;
    ++generation_;
    protocol_.reset();
    response = response_;
    data = std::move(data_);
  }
  // A load that ended without a response (a handler that finished early) is a bad reply, so
  // every success carries its response.
  if (!error && !response) error = MakeUrlError(kUrlErrorBadServerResponse);
  Deliver([self = shared_from_this(), error, response, data = std::move(data)]() mutable {
    {
      std::lock_guard lock(self->mutex_);
      // Set on the delivery side, so GetState says Completed only once the completion is about to
      // run, not as soon as Finish is called.
      self->state_ = State::Completed;
    }
    if (self->completion_) {
      // Moved out of the task so that its captures are released after the call; a completion that
      // captures its own task would otherwise keep it alive.
      auto completion = std::move(self->completion_);
      std::optional<Bytes> body;
      // On an error the bytes gathered so far are dropped, while a response that had arrived is
      // still passed on.
      if (!error) body = std::move(data);
      completion(std::move(body), response, error);
    } else if (auto d = self->session_->Delegate()) {
      d->DidComplete(*self, error);
    }
    // Runs after the callback, as it may release the delegate. The counter drops last, so whoever
    // waits for zero finds the task already removed.
    self->session_->TaskEnded(self.get());
    --g_inFlight;
  });
}

// --- UrlSession -----------------------------------------------------------------------------

UrlSession::UrlSession(UrlSessionConfiguration config, std::shared_ptr<UrlSessionDelegate> delegate,
                       std::shared_ptr<DispatchQueue> queue)
    : config_(config), queue_(std::move(queue)), delegate_(std::move(delegate)) {
  if (!queue_) queue_ = DispatchQueue::Serial("url-session");
  // Without a jar the pointer passed to the transport stays null. Jars are not shared between
  // sessions.
  if (config_.handleCookies) jar_ = MakeCookieJar();
}

UrlSession::~UrlSession() = default;

std::shared_ptr<UrlSession> UrlSession::Shared() {
  static std::shared_ptr<UrlSession>* shared =
      new std::shared_ptr<UrlSession>(std::make_shared<UrlSession>(
          UrlSessionConfiguration{}, nullptr, DispatchQueue::Serial("url-session.shared")));
  return *shared;
}

std::shared_ptr<UrlSession> UrlSession::Create(UrlSessionConfiguration config,
                                               std::shared_ptr<UrlSessionDelegate> delegate,
                                               std::shared_ptr<DispatchQueue> queue) {
  return std::make_shared<UrlSession>(config, std::move(delegate), std::move(queue));
}

std::shared_ptr<DispatchQueue> UrlSession::MainQueue() {
  // Not owned: the main queue lives for the process.
  return std::shared_ptr<DispatchQueue>(&DispatchQueue::Main(), [](DispatchQueue*) {});
}

std::shared_ptr<UrlSessionDelegate> UrlSession::Delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_;
}

std::shared_ptr<UrlSessionDataTask> UrlSession::DataTask(UrlRequest request,
                                                         Completion completion) {
  {
    std::lock_guard lock(mutex_);
    if (invalidated_) throw std::logic_error("UrlSession: a task asked of an invalidated session");
  }
  return std::make_shared<UrlSessionDataTask>(shared_from_this(), std::move(request),
                                              std::move(completion), false);
}

UrlResult UrlSession::SendSynchronous(UrlRequest request) {
  // Shared with the completion, since the waiting thread may return while the completing thread is
  // still leaving the mutex.
  struct Wait {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    UrlResult result;
  };
  auto wait = std::make_shared<Wait>();
  // Taken now because the request is moved into the task below.
  const std::string loggable = request.LoggableUrl();
  const double asked = request.timeout > 0 ? request.timeout : config_.timeout;
  auto task = std::make_shared<UrlSessionDataTask>(
      shared_from_this(), std::move(request),
      [wait](std::optional<Bytes> data, std::optional<UrlResponse> response,
             std::optional<UrlError> error) {
        std::lock_guard lock(wait->mutex);
        wait->result = UrlResult{std::move(data), std::move(response), std::move(error)};
        wait->done = true;
        wait->cv.notify_all();
      },
      true);
  const bool onMain = MainRunLoop::Shared().IsMainThread();
  const auto start = std::chrono::steady_clock::now();
  task->Resume();
  UrlResult result;
  {
    std::unique_lock lock(wait->mutex);
    // The predicate covers a task that completed before the wait began, when the notification has
    // already passed.
    wait->cv.wait(lock, [&] { return wait->done; });
    result = std::move(wait->result);
  }
  if (onMain) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    {
      auto& o = Observed();
      std::lock_guard lock(o.mutex);
      ++o.blocks.count;
      o.blocks.totalSeconds += seconds;
      o.blocks.longestSeconds = std::max(o.blocks.longestSeconds, seconds);
    }
    // Uses the scaled time-out plus two seconds: 10 s asked at scale 0.5 gives a bound of 7 s,
    // while the log line shows the asked 10.
    const double bound = EffectiveTimeout(task->OriginalRequest()) + 2.0;
    if (seconds > bound) {
      Log()->error(
          "a synchronous request to {} blocked the main thread {:.3f} s, past its {} s "
          "time-out",
          loggable, seconds, asked);
    } else {
      Log()->info("a synchronous request to {} blocked the main thread {:.3f} s (time-out {} s)",
                  loggable, seconds, asked);
    }
  }
  return result;
}

void UrlSession::FinishTasksAndInvalidate() {
  std::lock_guard lock(mutex_);
  invalidated_ = true;
  // With tasks still running the delegate stays, to receive their events; TaskEnded then releases
  // it.
  if (running_.empty()) delegate_.reset();
}

void UrlSession::InvalidateAndCancel() {
  std::set<std::shared_ptr<UrlSessionDataTask>> running;
  {
    std::lock_guard lock(mutex_);
    invalidated_ = true;
    // Works on a copy, because Cancel calls back into TaskStarted, and possibly TaskEnded, which
    // lock mutex_ and change running_.
    running = running_;
    if (running_.empty()) delegate_.reset();
  }
  for (auto& t : running) t->Cancel();
}

void UrlSession::TaskStarted(const std::shared_ptr<UrlSessionDataTask>& task) {
  std::lock_guard lock(mutex_);
  running_.insert(task);
}

void UrlSession::TaskEnded(const UrlSessionDataTask* task) {
  // The delegate goes last: a task's own delegate may hold the session (and so itself).
  std::shared_ptr<UrlSessionDelegate> released;
  // Declared outside the locked block, so the task reference is dropped after mutex_ is free and
  // any destructors it sets off may use the session.
  std::set<std::shared_ptr<UrlSessionDataTask>>::node_type node;
  {
    std::lock_guard lock(mutex_);
    for (auto it = running_.begin(); it != running_.end(); ++it) {
      if (it->get() == task) {
        node = running_.extract(it);
        break;
      }
    }
    if (invalidated_ && running_.empty()) released = std::move(delegate_);
  }
}

double UrlSession::EffectiveTimeout(const UrlRequest& request) const {
  const double asked = request.timeout > 0 ? request.timeout : config_.timeout;
  const double scale = Settings::Get().Double("http.timeout_scale", 1.0);
  // A scale of zero or below counts as 1. A request that asks nothing of a 25 s session gets 0.25
  // s at scale 0.01.
  return asked * (scale > 0 ? scale : 1.0);
}

void UrlSession::Observe(const UrlRequest& request, double askedTimeout) {
  std::shared_ptr<Observer> observer;
  {
    auto& o = Observed();
    std::lock_guard lock(o.mutex);
    observer = o.observer;
  }
  // Called without the lock, so the observer may itself use these statics; the local copy keeps it
  // alive if it is replaced meanwhile.
  if (observer) (*observer)(request, askedTimeout);
}

void UrlSession::SetObserverForTesting(Observer observer) {
  auto& o = Observed();
  std::lock_guard lock(o.mutex);
  o.observer = observer ? std::make_shared<Observer>(std::move(observer)) : nullptr;
}

MainThreadBlockStats UrlSession::MainThreadBlocks() {
  auto& o = Observed();
  std::lock_guard lock(o.mutex);
  return o.blocks;
}

void UrlSession::ResetMainThreadBlocksForTesting() {
  auto& o = Observed();
  std::lock_guard lock(o.mutex);
  o.blocks = {};
}

int64_t UrlSession::TasksInFlight() { return g_inFlight.load(); }

}  // namespace platform::phone
