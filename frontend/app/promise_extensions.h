#pragma once

// Helpers on typed promises: settling one from a completion callback, and the standard handling
// of failed online-service requests at the end of a typed chain (RequestErrors).
//
//   PromiseExtensions::CatchWithCachedHandler(service->GetById<Record>(id)).Done();
//   PromiseExtensions::CatchNotFound(fetch, [] { UseDefaults(); }).Done();
//
// Each Catch form returns the untyped promise of Promise<T>::Catch: resolved when the request
// succeeded or its failure was handled, rejected with what the handler rethrew.

#include <exception>
#include <functional>
#include <utility>

#include "frontend/app/request_errors.h"
#include "frontend/util/promise.h"

namespace frontend {

struct PromiseExtensions {
  // Rejects the promise with the error when there is one, else resolves it with the value.
  template <typename T>
  static void SettleFromCallback(const Promise<T>& promise, const std::exception_ptr& error,
                                 T value) {
    if (error) {
      promise.Reject(error);
    } else {
      promise.Resolve(std::move(value));
    }
  }

  // Any request failure is logged (a status-400 one shows its key's text); other failures
  // reject the result.
  template <typename T>
  static Promise<> CatchWithCachedHandler(const Promise<T>& promise) {
    return promise.Catch(RequestErrors::ShowHandler());
  }
  // The same, showing the bare key of a status-400 reply that the language lacks.
  template <typename T>
  static Promise<> CatchWithCachedRawKeyHandler(const Promise<T>& promise) {
    return promise.Catch(RequestErrors::ShowRawHandler());
  }
  // A status-404 failure runs the fallback (when given); anything else rejects the result.
  template <typename T>
  static Promise<> CatchNotFound(const Promise<T>& promise, std::function<void()> fallback) {
    return promise.Catch(RequestErrors::NotFoundHandler(std::move(fallback)));
  }
};

}  // namespace frontend
