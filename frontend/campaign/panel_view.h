#pragma once

// PanelView: a side panel of a screen, open or closed, that can be pinned. A screen closes its
// side view whenever it opens a panel or shows a hint; a pinned view holds the screen's panels
// as they are until it is unpinned.
//
//   side->Open();
//   side->pinned = true;            // the screen's panel switch now does nothing
//   if (!side->IsPinned()) side->Close();
//
// Main thread only.

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class PanelView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PanelView);

  bool pinned = false;

  bool IsPinned() const { return pinned; }
  bool IsOpen() const { return gameObject()->activeSelf(); }
  void Open() { gameObject()->SetActive(true); }
  void Close() { gameObject()->SetActive(false); }
};

}  // namespace frontend
