/*
 * Gives each object an id from the current engine and a shared life block, and forwards
 * destruction and scene keeping to that engine.
 */
#include "platform/engine/core/object.h"

#include "platform/engine/core/engine.h"

namespace platform::engine {

namespace detail {

// Tells the two cases apart by the pointer alone: without a block the reference was never set,
// with one its object is gone.
void ThrowDeadReference(const LifeBlock* life) {
  if (life == nullptr) throw NullReferenceException("the reference was never set");
  throw MissingReferenceException("the object was destroyed but is still being used");
}

std::shared_ptr<LifeBlock> LifeOf(const Object* object) { return object->life_; }

}  // namespace detail

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : id_(Engine::current().AllocateInstanceId()),
      name_(std::move(name)),
      life_(std::allocate_shared<LifeBlock>(ObjectMemoryAllocator<LifeBlock>())) {
  life_->object = this;
}

// Others may still share the block after this, so it has to say the object is dead and drop its
// pointer.
Object::~Object() {
  life_->alive = false;
  life_->object = nullptr;
}

std::string Object::ToString() const {
  std::string text = name();
  text += " (";
  text += GetTypeName();
  text += ')';
  return text;
}

void Object::Destroy(Ref<Object> object, float t) { Engine::current().MarkForDestroy(object, t); }

void Object::DontDestroyOnLoad(Ref<Object> object) { Engine::current().KeepAcrossLoads(object); }

}  // namespace platform::engine
