#include "frontend/campaign/panel_entry.h"

#include <utility>

#include "frontend/campaign/campaign_panel.h"

namespace frontend {

using platform::engine::Ref;

namespace {
// Held as a reference that knows when its entry is gone: an entry destroyed without its
// OnDestroy (the engine shutting down with the scene) must not be dereferenced later.
Ref<PanelEntry> selected;
}  // namespace

PanelEntry* PanelEntry::Selected() { return selected.get(); }

void PanelEntry::Setup(CampaignPanel* owner, int32_t entryId, const std::string& labelText,
                       const Ref<platform::engine::Sprite>& iconSprite, const std::string& argument,
                       std::function<void()> listener1, std::function<void()> listener2) {
  id = entryId;
  if (button) {
    if (listener1) {
      button->onClick.AddListener(std::move(listener1));
    } else {
      const Ref<CampaignPanel> panel(owner);
      button->onClick.AddListener([panel, entryId, argument] {
        if (panel) panel->OnEntryClicked(entryId, argument);
      });
    }
    if (listener2) button->onClick.AddListener(std::move(listener2));
    const Ref<PanelEntry> self(this);
    // After the listeners above: the selection follows what the click did.
    button->onClick.AddListener([self] {
      if (!self) return;
      if (selected && selected.get() != self.get() && selected->button) {
        selected->button->colors = selected->normalColours;
      }
      if (self->button) self->button->colors = self->selectedColours;
      selected = self;
    });
  }
  if (label) label->SetText(labelText);
  if (icon && iconSprite) icon->SetSprite(iconSprite);
  SetHighlighted(false);
}

void PanelEntry::SetHighlighted(bool on) {
  if (highlight) highlight->SetActive(on);
}

void PanelEntry::ClearListeners() {
  if (button) button->onClick.RemoveAllListeners();
}

void PanelEntry::OnDestroy() {
  if (selected.get() == this) selected = Ref<PanelEntry>();
}

}  // namespace frontend
