/*
 * Hands the configured address to the engine's URL opener, on demand or once at start, from an
 * object kept across scene loads.
 */
#include "frontend/ui/widgets/link_opener.h"

#include "platform/engine/core/application.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::Application;
using platform::engine::Object;

void LinkOpener::Awake() { Object::DontDestroyOnLoad(gameObject()); }

void LinkOpener::Start() {
  if (openOnStart) Open();
}

void LinkOpener::Open() { Application::OpenURL(url); }

}  // namespace frontend
