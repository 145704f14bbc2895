/*
 * Drives small, mutually independent scene components: some act every frame in Update, some once
 * in Awake or on a trigger contact, and the rest when called directly. The kept PersistentObject
 * is the one piece of state shared between instances, and the number texts are a table built once.
 * The list view appends, so replacing its rows takes Clear and then Fill. The campaign spawner
 * goes from the running definition to a resource path, then to the cache, then to the resources,
 * and logs each step that fails.
 */
#include "frontend/app/scene_helpers.h"

#include <algorithm>
#include <cmath>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::Transform;

void PulseScale::Update() {
  // Written as a negated test so that NaN is refused along with zero and negatives; any of them
  // would make the division below meaningless.
  if (!(Period > 0.0f)) return;
  // The phase comes from global game time, so pulses with equal periods move in step whenever they
  // were created. At 2.5 s with Period 2, t is 0.5 and the curve is read at 0.25.
  const float t = std::fmod(platform::engine::Time::time(), Period);
  // A curve may overshoot 0 to 1; clamping keeps the scale between Min and Max.
  const float k = std::clamp(Curve.Evaluate(t / Period), 0.0f, 1.0f);
  const float scale = Min + (Max - Min) * k;
  transform()->SetLocalScale(platform::engine::Vector3(scale, scale, scale));
}

namespace {
struct PersistentState {
  Ref<PersistentObject> instance;
};
PersistentState& Persistent() { return platform::engine::EngineLocal<PersistentState>::Get(); }
}  // namespace

Ref<PersistentObject> PersistentObject::Instance() { return Persistent().instance; }

void PersistentObject::Awake() {
  PersistentState& state = Persistent();
  // The reference tests false once the kept object has been destroyed, so a later one can then
  // take its place.
  if (state.instance && state.instance.get() != this) {
    // The whole game object goes, including its other components and children.
    Object::Destroy(gameObject());
    return;
  }
  state.instance = Ref<PersistentObject>(this);
  Object::DontDestroyOnLoad(gameObject());
}

void KeyValueListView::SetTitle(const std::string& title) {
  if (Title) Title->SetText(title);
}

void KeyValueListView::Clear() {
  // Destruction waits for the end of the frame, so the child count holds steady and counting
  // upwards skips nobody. Rows filled in the same frame land behind the old ones and survive.
  for (int32_t i = 0; i < Container->childCount(); ++i) {
    Object::Destroy(Container->GetChild(i)->gameObject());
  }
}

void KeyValueListView::Fill(const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Ref<GameObject> row = Object::Instantiate(RowPrefab->As<GameObject>(), Container);
    const std::vector<Ref<Text>> texts = row->GetComponentsInChildren<Text>(true);
    // A row with fewer than two texts is filled as far as it goes.
    if (texts.size() > 0) texts[0]->SetText(pairs[i].first);
    if (texts.size() > 1) texts[1]->SetText(pairs[i].second);
    // For two pairs, i = 0 gives 1 < 2 and adds a separator, i = 1 adds none. Without a separator
    // prefab the rows simply follow each other.
    if (i + 1 < pairs.size() && SeparatorPrefab) {
      Object::Instantiate(SeparatorPrefab->As<GameObject>(), Container);
    }
  }
}

const std::string& NumberTexts::Get(int32_t value) {
  // Built on the first call and kept until the program ends, so returned references stay valid.
  static const std::array<std::string, kCount> texts = [] {
    std::array<std::string, kCount> made;
    for (int32_t i = 0; i < kCount; ++i) made[static_cast<std::size_t>(i)] = std::to_string(i);
    return made;
  }();
  // Clamping must precede the cast, since -5 would otherwise become a huge index.
  return texts[static_cast<std::size_t>(std::clamp(value, 0, kCount - 1))];
}

Ref<Transform> CampaignPrefabSpawner::Spawn() {
  const auto definition = GameSession::CampaignDefinition();
  if (!definition) {
    Debug::LogError("CampaignPrefabSpawner: no campaign runs", gameObject());
    return nullptr;
  }
  const std::string name = SceneLoader::GetPlatformText(definition->Name);
  Ref<platform::engine::Prefab> prefab;
  const auto& cache = SceneLoader::PrefabCache();
  if (const auto cached = cache.find(name); cached != cache.end()) prefab = cached->second;
  // A cache entry holding an empty reference is treated like a missing one.
  if (!prefab) {
    Debug::LogError("CampaignPrefabSpawner: the prefab '" + name +
                        "' is not cached; it is loaded from the resources",
                    gameObject());
    // The result is not put in the cache, so another Spawn of the same campaign logs and loads
    // again.
    prefab = platform::engine::Resources::Load<platform::engine::Prefab>(name);
  }
  if (!prefab) {
    Debug::LogError("CampaignPrefabSpawner: there is no prefab '" + name + "'", gameObject());
    return nullptr;
  }
  return Object::Instantiate(prefab->As<Transform>());
}

void TriggerDestroyer::Awake() {
  if (!Trigger) Trigger = GetComponent<platform::engine::Collider2D>();
  if (Trigger) Trigger->isTrigger = true;
}

void TriggerDestroyer::OnTriggerEnter2D(const Ref<platform::engine::Collider2D>& other) {
  if (!other) return;
  const Ref<GameObject> entering = other->gameObject();
  // With the filter on and no tags listed, none_of is true and nothing is destroyed.
  if (UseTagFilter && std::none_of(Tags.begin(), Tags.end(), [&](const std::string& tag) {
        return entering->CompareTag(tag);
      })) {
    return;
  }
  // Once scheduled, leaving the trigger does not cancel the destruction.
  Object::Destroy(entering, kDelaySeconds);
}

void SoundCycler::Update() {
  // The empty check also protects the modulo below from dividing by zero.
  if (!Tracked || !Source || Clips.empty()) return;
  if (!(Tracked->anchoredPosition().x >= Threshold)) return;
  // Counting comes first, so playback starts at index 1 when there are several clips; a single
  // clip is restarted every frame.
  ++counter_;
  Source->clip = Clips[static_cast<std::size_t>(counter_ % Clips.size())];
  Source->Play();
}

}  // namespace frontend
