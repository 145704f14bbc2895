/*
 * Keeps the share requests and the backend's handler in one engine-local state, and wraps each
 * completion so that it can run only once. SetHandler has to come before Open for a sheet to be
 * shown.
 */
#include "platform/engine/ui/native_share.h"

#include <memory>
#include <utility>

#include "platform/engine/core/engine_local.h"

namespace platform::engine {
namespace {

struct NativeShareState {
  std::vector<NativeShare::Request> requests;
  NativeShare::Handler handler;
};

NativeShareState& ShareState() { return EngineLocal<NativeShareState>::Get(); }

}  // namespace

void NativeShare::Open(Request request, std::function<void()> onFinished) {
  NativeShareState& state = ShareState();
  state.requests.push_back(request);
  // Once only: a sheet that reports its end twice must not end the game's share twice.
  auto pending = std::make_shared<std::function<void()>>(std::move(onFinished));
  auto done = [pending] {
    // Emptied before the call, so a repeated done, even from inside the completion, finds nothing
    // to run; a null completion is skipped too.
    std::function<void()> finish = std::exchange(*pending, nullptr);
    if (finish) finish();
  };
  if (!state.handler) {
    done();
    return;
  }
  state.handler(state.requests.back(), std::move(done));
}

const std::vector<NativeShare::Request>& NativeShare::requests() { return ShareState().requests; }

void NativeShare::SetHandler(Handler handler) { ShareState().handler = std::move(handler); }

}  // namespace platform::engine
