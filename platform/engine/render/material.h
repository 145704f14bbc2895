#pragma once

// Shaders by name and materials as property tables. Property names become ids through
// Shader::PropertyToID, which hands out one id per name for the whole process (game code caches
// ids in statics that outlive an engine).
//
//   static const int32_t kGlow = Shader::PropertyToID("_GlowColor");
//   Ref<Material> m = Material::Create(Shader::Find("UI/Default"));
//   m->SetColor(kGlow, Color::cyan());
//   Ref<Material> copy = Material::Create(m);        // a copy with the same properties
//   m->EnableKeyword("GLOW_ON");
//   Ref<Material> outline = Resources::Load<Material>("Fonts/NotoSans Outline");
//
// A material of the resources folder is <path>.asset.json naming its shader,
// {"shader": "TextMeshPro/Distance Field"}; it is read once, named after the file. A file without
// a shader name gives nothing, with an error.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/core/color.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector4.h"
#include "platform/engine/render/texture.h"

namespace platform::engine {

class Shader final : public Object {
 public:
  // The engine's shader of that name, made on first use (there are no shader files headless).
  static Ref<Shader> Find(std::string_view name);
  // Thread-safe; the same name always gives the same id in this process.
  static int32_t PropertyToID(std::string_view name);
  static std::string IDToProperty(int32_t id);
  std::string_view GetTypeName() const override { return "Shader"; }

 private:
  explicit Shader(std::string name) : Object(std::move(name)) {}
};

class Material final : public Object {
 public:
  static Ref<Material> Create(Ref<Shader> shader);
  // A copy of another material: shader, properties, keywords and render queue.
  static Ref<Material> Create(const Ref<Material>& source);
  // Resources::Load<Material>: nothing when there is no such file.
  static Ref<Material> LoadResource(const std::string& path);

  std::string_view GetTypeName() const override { return "Material"; }
  const Ref<Shader>& shader() const { return shader_; }
  void SetShader(Ref<Shader> shader) { shader_ = std::move(shader); }

  // "_Color" and "_MainTex".
  Color color() const { return GetColor(ColorId()); }
  void SetColor(Color c) { SetColor(ColorId(), c); }
  Ref<Texture> mainTexture() const { return GetTexture(MainTexId()); }
  void SetMainTexture(Ref<Texture> t) { SetTexture(MainTexId(), std::move(t)); }

  void SetFloat(int32_t id, float v) { floats_[id] = v; }
  void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  float GetFloat(int32_t id) const;
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  void SetInt(int32_t id, int32_t v) { SetFloat(id, static_cast<float>(v)); }
  int32_t GetInt(int32_t id) const { return static_cast<int32_t>(GetFloat(id)); }
  void SetColor(int32_t id, Color c) { colors_[id] = c; }
  void SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
  // White when unset, as for a fresh material.
  Color GetColor(int32_t id) const;
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  void SetVector(int32_t id, Vector4 v) { vectors_[id] = v; }
  void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
  Vector4 GetVector(int32_t id) const;
  void SetTexture(int32_t id, Ref<Texture> t) { textures_[id] = std::move(t); }
  void SetTexture(std::string_view name, Ref<Texture> t) {
    SetTexture(Shader::PropertyToID(name), std::move(t));
  }
  Ref<Texture> GetTexture(int32_t id) const;
  void SetTextureScale(std::string_view name, Vector2 scale);
  Vector2 GetTextureScale(std::string_view name) const;
  // Whether the property was ever set on this material.
  bool HasProperty(int32_t id) const;
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

  void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
  void DisableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }
  bool IsKeywordEnabled(std::string_view keyword) const {
    return keywords_.count(std::string(keyword)) != 0;
  }
  const std::set<std::string>& shaderKeywords() const { return keywords_; }

  int32_t renderQueue = 3000;

 private:
  explicit Material(Ref<Shader> shader);
  static int32_t ColorId();
  static int32_t MainTexId();

  Ref<Shader> shader_;
  std::map<int32_t, float> floats_;
  std::map<int32_t, Color> colors_;
  std::map<int32_t, Vector4> vectors_;
  std::map<int32_t, Ref<Texture>> textures_;
  std::set<std::string> keywords_;
};

}  // namespace platform::engine
