/*
 * Looks up each of the two objects by name at the moment of the call and passes the text to its
 * handler. Only the logger is kept between calls, so objects replaced by a scene change are found
 * again.
 */
#include "frontend/menus/scene_message_relay.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "frontend/menus/scene_message_handler.h"
#include "platform/engine/core/game_object.h"

namespace frontend {

namespace {

base::LoggerPtr RelayLog() {
  // Created at the first message and not during static initialisation, so it does not depend on
  // the order in which other globals are set up.
  static const base::LoggerPtr logger = base::GetLogger("SceneMessages");
  return logger;
}

// False when the object or its handler is not there.
bool RelayTo(std::string_view objectName, const std::string& text) {
  const platform::engine::Ref<platform::engine::GameObject> target =
      platform::engine::GameObject::Find(objectName);
  if (!target) return false;
  const platform::engine::Ref<SceneMessageHandler> handler =
      target->GetComponent<SceneMessageHandler>();
  if (!handler) return false;
  handler->HandleSceneMessage(text);
  return true;
}

}  // namespace

void SceneMessageRelay::Forward(const std::string& text) {
  RelayLog()->info("scene message: {}", text);
  // The second object is tried whether or not the first took the text. Only an exception from the
  // first handler keeps the message from it.
  if (!RelayTo(kFirstObject, text)) {
    RelayLog()->warn("no {} to take the scene message: {}", kFirstObject, text);
  }
  if (!RelayTo(kSecondObject, text)) {
    RelayLog()->warn("no {} to take the scene message either", kSecondObject);
  }
}

}  // namespace frontend
