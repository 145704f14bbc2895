/*
 * Keeps shaders and materials as assets of the current engine, and property values in maps keyed
 * by integer ids. Names become ids through one table shared by the whole process, while the shader
 * table belongs to an engine and is filled as names are asked for. Loading a material reads its
 * JSON, finds the shader by name, creates the material and caches it, so later loads of that path
 * return the same object.
 */
#include "platform/engine/render/material.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/resources.h"

namespace platform::engine {
namespace {

// The property-name table is process-wide on purpose: game code keeps ids in statics.
struct PropertyNames {
  // Guards both containers, which must change together: ids maps a name to its position in names.
  std::mutex mutex;
  std::unordered_map<std::string, int32_t> ids;
  std::vector<std::string> names;
};

PropertyNames& Names() {
  static PropertyNames* names = new PropertyNames();  // never destroyed: used from statics
  return *names;
}

// The stored form of a material.
struct MaterialFile {
  std::string shader;
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("shader", &MaterialFile::shader));
  }
};

struct ShaderTable {
  std::unordered_map<std::string, Ref<Shader>> byName;
};

}  // namespace

int32_t Shader::PropertyToID(std::string_view name) {
  PropertyNames& n = Names();
  std::lock_guard<std::mutex> lock(n.mutex);
  const std::string key(name);
  const auto it = n.ids.find(key);
  if (it != n.ids.end()) return it->second;
  // The id is the table's size before the name is added, so the first name gets 0 and the next 1.
  // Names are never removed, so an id stays valid for the life of the process.
  const auto id = static_cast<int32_t>(n.names.size());
  n.names.push_back(key);
  n.ids.emplace(key, id);
  return id;
}

std::string Shader::IDToProperty(int32_t id) {
  PropertyNames& n = Names();
  std::lock_guard<std::mutex> lock(n.mutex);
  if (id < 0 || id >= static_cast<int32_t>(n.names.size())) return {};
  return n.names[static_cast<std::size_t>(id)];
}

Ref<Shader> Shader::Find(std::string_view name) {
  auto& table = EngineLocal<ShaderTable>::Get().byName;
  const std::string key(name);
  // An entry whose shader has been destroyed tests false and is replaced below. An unknown name is
  // not an error: a shader is created for it.
  if (auto it = table.find(key); it != table.end() && it->second) return it->second;
  std::unique_ptr<Shader> shader(new Shader(key));
  Ref<Shader> ref(static_cast<Shader*>(Engine::current().AdoptAsset(std::move(shader))));
  table[key] = ref;
  return ref;
}

Material::Material(Ref<Shader> shader) : shader_(std::move(shader)) {
  if (shader_) SetName(shader_->name());
}

Ref<Material> Material::Create(Ref<Shader> shader) {
  std::unique_ptr<Material> m(new Material(std::move(shader)));
  return Ref<Material>(static_cast<Material*>(Engine::current().AdoptAsset(std::move(m))));
}

Ref<Material> Material::Create(const Ref<Material>& source) {
  const Material& src = *source;
  std::unique_ptr<Material> m(new Material(src.shader_));
  // The constructor has named the material after its shader, so the source's name has to be set
  // afterwards. The maps are copied, so values set later on either material stay there; the
  // textures are shared.
  m->SetName(src.name());
  m->floats_ = src.floats_;
  m->colors_ = src.colors_;
  m->vectors_ = src.vectors_;
  m->textures_ = src.textures_;
  m->keywords_ = src.keywords_;
  m->renderQueue = src.renderQueue;
  return Ref<Material>(static_cast<Material*>(Engine::current().AdoptAsset(std::move(m))));
}

Ref<Material> Material::LoadResource(const std::string& path) {
  ResourceStore& store = detail::Store();
  // The suffix keeps the material apart from another kind of asset cached under the same path.
  const std::string key = path + "#Material";
  if (Ref<Material> cached = store.Cached(key).As<Material>()) return cached;
  const std::optional<std::string> text = detail::ReadDataAsset(path);
  if (!text) return nullptr;
  MaterialFile file;
  // Failures are logged and return null before anything is cached, so a later load reads the data
  // again.
  try {
    file = JsonUtility::FromJson<MaterialFile>(*text);
  } catch (const ArgumentException& e) {
    Debug::LogError("Resources::Load: material '" + path + "' cannot be read: " + e.what());
    return nullptr;
  }
  if (file.shader.empty()) {
    Debug::LogError("Resources::Load: material '" + path + "' names no shader");
    return nullptr;
  }
  Ref<Material> material = Create(Shader::Find(file.shader));
  // The last part of the path replaces the shader's name: "UI/Glow" gives "Glow", and a path
  // without a slash is used whole.
  material->SetName(path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1));
  store.Cache(key, material);
  return material;
}

int32_t Material::ColorId() {
  // Looked up once; this can outlive an engine because the ids do.
  static const int32_t id = Shader::PropertyToID("_Color");
  return id;
}

int32_t Material::MainTexId() {
  static const int32_t id = Shader::PropertyToID("_MainTex");
  return id;
}

float Material::GetFloat(int32_t id) const {
  // An unset property reads as a default, here 0, so only HasProperty tells it from one set to
  // that value.
  const auto it = floats_.find(id);
  return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(int32_t id) const {
  const auto it = colors_.find(id);
  return it == colors_.end() ? Color::white() : it->second;
}

Vector4 Material::GetVector(int32_t id) const {
  const auto it = vectors_.find(id);
  return it == vectors_.end() ? Vector4() : it->second;
}

Ref<Texture> Material::GetTexture(int32_t id) const {
  const auto it = textures_.find(id);
  return it == textures_.end() ? Ref<Texture>() : it->second;
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
  // The vector holds the scale in x and y, so z and w are read first and written back unchanged.
  const Vector4 st = GetVector(Shader::PropertyToID(std::string(name) + "_ST"));
  SetVector(std::string(name) + "_ST", Vector4(scale.x, scale.y, st.z, st.w));
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  const int32_t id = Shader::PropertyToID(std::string(name) + "_ST");
  // An unset scale reads as (1, 1), not as GetVector's default.
  if (vectors_.count(id) == 0) return Vector2::one();
  const Vector4 st = GetVector(id);
  return {st.x, st.y};
}

bool Material::HasProperty(int32_t id) const {
  return floats_.count(id) != 0 || colors_.count(id) != 0 || vectors_.count(id) != 0 ||
         textures_.count(id) != 0;
}

}  // namespace platform::engine
