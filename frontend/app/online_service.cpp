#include "frontend/app/online_service.h"

#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"

namespace frontend {

using namespace platform::engine;

void OnlineService::Awake() {
  OnActiveSceneChanged();
  sceneChanged_ = SceneManager::activeSceneChanged().Subscribe(
      [this](Scene, Scene) { OnActiveSceneChanged(); });
}

void OnlineService::OnDestroy() { sceneChanged_.Reset(); }

void OnlineService::OnActiveSceneChanged() {
  busyIndicator_ = Object::FindObjectOfType<frontend::BusyIndicator>(true);
}

void OnlineService::OnRequestStarted(const HttpRequestOptions& options) {
  if (options.BlocksInput) BlockingRequestCount_ += 1;
  RequestCount_ += 1;
  if (busyIndicator_) busyIndicator_->OnRequestStarted(options);
}

void OnlineService::OnRequestFinished(const HttpRequestOptions& options) {
  if (options.BlocksInput) BlockingRequestCount_ -= 1;
  RequestCount_ -= 1;
  if (busyIndicator_) busyIndicator_->OnRequestFinished(options);
}

}  // namespace frontend
