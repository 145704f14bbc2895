/*
 * Adds rows to a page through a slot found by id. The row is built under the slot's object, which
 * is then switched on. A climb through the parents picks the rectangle to lay out again, and that
 * happens before the new object is returned.
 */
#include "frontend/ui/widgets/page_slot.h"

#include "platform/engine/core/object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/layout_rebuilder.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::RectTransform;
using platform::engine::Ref;

Ref<PageSlot> PageSlot::Find(std::string_view id) {
  // `true` takes in inactive objects, such as a slot hidden until its first row; with duplicate
  // ids the first one found wins.
  for (const Ref<PageSlot>& slot : Object::FindObjectsOfType<PageSlot>(true)) {
    if (slot->id == id) return slot;
  }
  return nullptr;
}

Ref<GameObject> PageSlot::Fill(std::string_view id, const DeclaredLayout& row) {
  const Ref<PageSlot> slot = Find(id);
  if (!slot) return nullptr;
  const Ref<GameObject> built = row.BuildChild(slot->gameObject());
  slot->gameObject()->SetActive(true);
  // The outermost object that lays out or fits its children is the page: it makes room.
  RectTransform* page = platform::engine::ComponentCast<RectTransform>(slot->transform().get());
  // Stops at the first parent with neither component: for a slot in a fitted column on a plain
  // panel, the column is rebuilt.
  for (platform::engine::Transform* p = page->parentTransform(); p != nullptr;
       p = p->parentTransform()) {
    GameObject* go = p->gameObjectPointer();
    if (go == nullptr || (!go->GetComponent<platform::engine::LayoutGroup>() &&
                          !go->GetComponent<platform::engine::ContentSizeFitter>())) {
      break;
    }
    page = platform::engine::ComponentCast<RectTransform>(p);
  }
  platform::engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Ref<RectTransform>(page));
  return built;
}

}  // namespace frontend
