#pragma once

// The optional rows of a declared page (DeclaredLayout::Slot): the page's builder names the slot
// once, and another builder adds its rows by that id, without knowing the page's objects or
// numbers; the page lays itself out again around them.
//
//   inline constexpr std::string_view kPauseMenuRows = "PauseMenu.Rows";   // the page's header
//   PageSlot::Fill(kPauseMenuRows, DeclaredLayout::Button("Borrow", "hud.borrow", 32, borrow));
//
// A slot is found on any loaded page, shown or hidden. Main thread only.

#include <string>
#include <string_view>

#include "frontend/ui/widgets/declared_layout.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class PageSlot final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PageSlot);

  std::string id;

  // The slot of that id on a loaded page; null when none declares it.
  static platform::engine::Ref<PageSlot> Find(std::string_view id);
  // Builds `row` at the end of the slot and lays its page out again; null (nothing built) when
  // no loaded page declares the slot.
  static platform::engine::Ref<platform::engine::GameObject> Fill(std::string_view id,
                                                                  const DeclaredLayout& row);
};

}  // namespace frontend
