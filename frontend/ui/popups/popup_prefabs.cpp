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

using platform::engine::PrefabRegistry;

void RegisterPopupPrefabs() {
  RegisterWidgetPrefabs();
  PrefabRegistry::Register(popup_prefabs::kGlobalPopup, BuildGlobalPopupPrefab);
  PrefabRegistry::Register(popup_prefabs::kConfirmDialog, BuildConfirmDialogPrefab);
  PrefabRegistry::Register(popup_prefabs::kHintQueue, BuildHintQueuePrefab);
  PrefabRegistry::Register(popup_prefabs::kHintPanel, BuildHintPanelPrefab);
  PrefabRegistry::Register(popup_prefabs::kFingerPointer, BuildFingerPointerPrefab);
  PrefabRegistry::Register(popup_prefabs::kCloudSaveNotice, BuildCloudSaveNoticePrefab);
}

}  // namespace frontend
