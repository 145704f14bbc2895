/*
 * Checks at compile time that widget and popup prefab paths differ, then registers the widgets'
 * builders followed by the popups'. Both steps expand the POPUP_PREFABS list, so they cannot
 * disagree about its entries.
 */
#include "frontend/ui/popups/popup_prefabs.h"

#include "frontend/ui/popups/cloud_save_notice.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "frontend/ui/popups/finger_pointer.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/hint_panel.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/core/prefab.h"

namespace frontend {

// The popups register into the same registry as the widgets, so their paths are checked
// together.
#define PREFAB_PATH(name, path, builder) path,
// Each entry expands to its path and a comma, which joins the two lists into one initializer.
static_assert(PrefabPathsDistinct({WIDGET_PREFABS(PREFAB_PATH) POPUP_PREFABS(PREFAB_PATH)}),
              "POPUP_PREFABS must give each prefab a path of its own");
#undef PREFAB_PATH

void RegisterPopupPrefabs() {
  RegisterWidgetPrefabs();
#define POPUP_PREFAB_REGISTER(name, path, builder) \
  platform::engine::PrefabRegistry::Register(popup_prefabs::k##name, builder);
  POPUP_PREFABS(POPUP_PREFAB_REGISTER)
#undef POPUP_PREFAB_REGISTER
}

}  // namespace frontend
