#pragma once

// Settles a typed promise from a completion callback of the (error, value) form.

#include <exception>
#include <utility>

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
};

}  // namespace frontend
