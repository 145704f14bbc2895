/*
 * Switches off the object's graphic, then destroys the graphic and the whole object; without a
 * graphic only the object's own destruction is left to do.
 */
#include "frontend/ui/widgets/self_destroying_object.h"

#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/graphic.h"

namespace frontend {

using platform::engine::Object;
using platform::engine::Ref;

void SelfDestroyingObject::Start() {
  if (const Ref<platform::engine::Graphic> graphic = GetComponent<platform::engine::Graphic>()) {
    graphic->SetEnabled(false);
    Object::Destroy(Ref<Object>(graphic));
  }
  Object::Destroy(Ref<Object>(gameObject()));
}

}  // namespace frontend
