#pragma once

// Small components of the level scene and its HUD:
// - the scene's event types: serialisable events over one argument (four share the object
//   handle's instantiation);
// - Deactivator: Hide() deactivates its object (for animation and UI events);
// - CanvasFrontOnClick: a click on its target lifts the canvases of two child paths to the
//   front (override sorting with a layer and an order);
// - LookupMarker: a behaviour without fields that other code finds objects by;
// - StorageLevelIndicator: pulsing marks shown once any storage attachment of the level has a
//   level above 0, red once one is at the top level; the pulse holds while the level is paused;
// - RendererHighlight: a highlight switched on a renderer through a property block;
// - FlyToTarget: flies its object to a target within `duration` seconds of scaled time while it
//   flips, then destroys it (at time scale 0 it never arrives);
// - ActiveByFlag: sets its object active from a flag when it starts.
//
//   marks->levelScript = script; marks->marks = {a, b};
//   fly->target = counter; fly->duration = 0.5f;
//
// Main thread only.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/ui/canvas_renderer.h"

namespace frontend {

class LevelScript;

// A scene event of one argument.
template <class T>
class SerializableEvent : public platform::engine::EngineEvent<T> {};

using ObjectHandle = platform::engine::Ref<platform::engine::Object>;
class ObjectEvent final : public SerializableEvent<ObjectHandle> {};
class SelectionEvent final : public SerializableEvent<ObjectHandle> {};
class TargetEvent final : public SerializableEvent<ObjectHandle> {};
class SourceEvent final : public SerializableEvent<ObjectHandle> {};
class BoolEvent final : public SerializableEvent<bool> {};
class IntEvent final : public SerializableEvent<int32_t> {};
class FloatEvent final : public SerializableEvent<float> {};
class TextEvent final : public SerializableEvent<std::string> {};

class Deactivator final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(Deactivator);
  void Hide() { gameObject()->SetActive(false); }
};

class CanvasFrontOnClick final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CanvasFrontOnClick);
  static constexpr std::array<std::string_view, 2> kChildPaths = {"Front", "Content/Front"};
  static constexpr std::string_view kDefaultLayer = "UI";

  // This object's transform when not set.
  platform::engine::Ref<platform::engine::Component> target;
  bool overrideSorting = true;
  std::string sortingLayerName = std::string(kDefaultLayer);
  int32_t sortingOrder = 0;

  void OnClicked();

 protected:
  void Awake() override;
};

class LookupMarker final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LookupMarker);
};

class StorageLevelIndicator final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StorageLevelIndicator);
  platform::engine::Ref<LevelScript> levelScript;
  std::vector<platform::engine::Ref<platform::engine::Component>> marks;
  float period = 1.5f;

  float Elapsed() const { return elapsed_; }
  const std::vector<platform::engine::Ref<platform::engine::CanvasRenderer>>& MarkRenderers()
      const {
    return markRenderers_;
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetMarksActive(bool active);
  std::vector<platform::engine::Ref<platform::engine::CanvasRenderer>> markRenderers_;
  float elapsed_ = 0.0f;
};

class RendererHighlight final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RendererHighlight);
  // The shader's properties: the switch, the colour and the intensity.
  static constexpr std::string_view kOnProperty = "_Highlight";
  static constexpr std::string_view kColourProperty = "_HighlightColor";
  static constexpr std::string_view kIntensityProperty = "_HighlightIntensity";

  platform::engine::Color color = platform::engine::Color::white();
  int32_t intensity = 1;

  void HighlightOn() { Apply(true); }
  void HighlightOff() { Apply(false); }

 protected:
  void Start() override;

 private:
  void Apply(bool on);
  platform::engine::Ref<platform::engine::Renderer> targetRenderer_;
};

class FlyToTarget final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FlyToTarget);
  platform::engine::Ref<platform::engine::GameObject> target;
  float duration = 0.5f;
  // Radians per second of the flip.
  float spinRate = 12.0f;

  float Elapsed() const { return elapsed_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float elapsed_ = 0.0f;
  platform::engine::Vector3 startPosition_;
};

class ActiveByFlag final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ActiveByFlag);
  bool active = false;

 protected:
  void Start() override { gameObject()->SetActive(active); }
};

}  // namespace frontend
