#pragma once

// What HttpClient tells of the requests its promise forms make: once when a request starts and
// once when its promise has settled, before any continuation the caller attaches. The client
// knows no more of its observer than this, so the online service can count requests (and drive
// its busy indicator) without the generic client depending on it.
//
//   auto counter = std::make_shared<MyCounter>();        // : HttpRequestObserver
//   HttpClient::SetRequestObserver(counter);            // the client does not own it
//
// A request is finished with the observer that saw it start, and only while that observer
// lives; the options passed are the same object both times. Main thread only.

namespace frontend {

class HttpRequestOptions;

class HttpRequestObserver {
 public:
  virtual ~HttpRequestObserver() = default;
  virtual void OnRequestStarted(const HttpRequestOptions& options) = 0;
  virtual void OnRequestFinished(const HttpRequestOptions& options) = 0;
};

}  // namespace frontend
