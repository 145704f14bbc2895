/*
 * Drives click-to-front canvases, the storage marks' pulse, a renderer's highlight and a flight to
 * a target, as components that do not call one another. Each prepares in Awake or Start what its
 * later steps use: a click trigger, a list of renderers, the renderer to highlight or the flight's
 * starting point. The two animated ones compute their look from an elapsed time that they advance
 * themselves in Update.
 */
#include "frontend/level/hud_components.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frontend/level/level_script.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_trigger.h"
#include "simulation/model/level_node.h"
#include "simulation/model/storage_attachment.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Time;

// ---- CanvasFrontOnClick ----

void CanvasFrontOnClick::Awake() {
  if (!target) target = transform();
  const Ref<platform::engine::EventTrigger> trigger =
      target->gameObject()->AddComponent<platform::engine::EventTrigger>();
  // The trigger sits on the target's object, which may be another one than this, so the callback
  // checks that this component still exists.
  trigger->AddEntry(platform::engine::EventTriggerType::PointerClick,
                    [self = Ref<CanvasFrontOnClick>(this)](platform::engine::BaseEventData&) {
                      if (self) self->OnClicked();
                    });
}

void CanvasFrontOnClick::OnClicked() {
  if (!target) return;
  for (const std::string_view path : kChildPaths) {
    const Ref<platform::engine::Transform> child = target->transform()->Find(path);
    if (!child) continue;
    const Ref<platform::engine::Canvas> canvas = child->GetComponent<platform::engine::Canvas>();
    if (!canvas) continue;
    // With overrideSorting false a click only switches the override off and leaves the layer and
    // order alone.
    canvas->overrideSorting = overrideSorting;
    if (overrideSorting) {
      canvas->SetSortingLayerName(sortingLayerName);
      canvas->SetSortingOrder(sortingOrder);
    }
  }
}

// ---- StorageLevelIndicator ----

void StorageLevelIndicator::SetMarksActive(bool active) {
  for (const Ref<platform::engine::Component>& mark : marks) {
    if (mark) mark->gameObject()->SetActive(active);
  }
}

void StorageLevelIndicator::Start() {
  SetMarksActive(false);
  markRenderers_.clear();
  for (const Ref<platform::engine::Component>& mark : marks) {
    // A missing mark gets an empty entry, which keeps this list index for index with marks; its
    // users test each entry.
    markRenderers_.push_back(mark ? mark->GetComponent<platform::engine::CanvasRenderer>()
                                  : Ref<platform::engine::CanvasRenderer>());
  }
}

void StorageLevelIndicator::Update() {
  if (!levelScript || !levelScript->Query().HasLevel() || marks.empty()) return;
  const LevelQuery& query = levelScript->Query();
  bool anyUsed = false;
  bool anyAtLimit = false;
  for (const auto& attachment : query.State().StorageAttachments) {
    const simulation::LevelNode* root = attachment->RootNode();
    if (root != nullptr && root->Level > 0) anyUsed = true;
    if (root != nullptr && query.IsAttachmentAtMaxLevel(*attachment)) anyAtLimit = true;
  }
  const platform::engine::Color colour = anyAtLimit
                                             ? platform::engine::Color(1.0f, 0.0f, 0.0f, 1.0f)
                                             : platform::engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
  for (const auto& renderer : markRenderers_) {
    if (renderer) renderer->SetColor(colour);
  }
  if (anyUsed) {
    // The first mark stands for the whole set. The time restarts only on the change from hidden to
    // shown, so the pulse begins at full alpha and then runs on.
    if (marks[0] && !marks[0]->gameObject()->activeSelf()) {
      SetMarksActive(true);
      elapsed_ = 0.0f;
    }
  } else {
    SetMarksActive(false);
  }
  // The cosine is mapped to 0 to 1: with a period of 1.5 the alpha is 1 at the start, 0 after 0.75
  // seconds and 1 again after 1.5. The floor keeps a period of zero from dividing by zero.
  const float alpha =
      0.5f + 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * elapsed_ / std::max(period, 1e-6f));
  // Alpha is written after the colour, whose own alpha of 1 would otherwise cancel the pulse.
  for (const auto& renderer : markRenderers_) {
    if (renderer) renderer->SetAlpha(alpha);
  }
  // The marks' pulse stands still while the level is paused.
  if (!LevelScript::IsPaused()) elapsed_ += Time::deltaTime();
}

// ---- RendererHighlight ----

void RendererHighlight::Start() {
  targetRenderer_ = GetComponent<platform::engine::Renderer>();
  Apply(true);
}

void RendererHighlight::Apply(bool on) {
  // Also covers a switch before Start has looked the renderer up: the call then changes nothing.
  if (!targetRenderer_) return;
  platform::engine::MaterialPropertyBlock block;
  // Reading the current block first keeps the other properties already set on this renderer.
  targetRenderer_->GetPropertyBlock(block);
  block.SetFloat(kOnProperty, on ? 1.0f : 0.0f);
  block.SetColor(kColourProperty, color);
  block.SetFloat(kIntensityProperty, static_cast<float>(intensity));
  targetRenderer_->SetPropertyBlock(block);
}

// ---- FlyToTarget ----

void FlyToTarget::Start() { startPosition_ = transform()->position(); }

void FlyToTarget::Update() {
  // The rest of this call still runs, so the frame that requests the destruction also puts the
  // object at t = 1.
  if (elapsed_ >= duration) platform::engine::Object::Destroy(gameObject());
  const float t = duration > 0.0f ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
  // Read each frame, so a moving target is followed. Without a target the object flips in place
  // until its time is up.
  const platform::engine::Vector3 end = target ? target->transform()->position() : startPosition_;
  transform()->SetPosition(startPosition_ + (end - startPosition_) * t);
  elapsed_ += Time::deltaTime();
  // The y scale swings between 1 and -1, mirroring the object halfway; at 12 radians a second a
  // full flip takes about 0.52 seconds.
  transform()->SetLocalScale({1.0f, std::cos(elapsed_ * spinRate), 1.0f});
}

}  // namespace frontend
