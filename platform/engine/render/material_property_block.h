/*
 * Holds float, colour and vector overrides in three maps keyed by the ids Shader::PropertyToID
 * gives out. The setters that take a name look the id up and pass it on, so a value set by name is
 * found again by its id. Setting an id twice keeps the later value.
 */
#pragma once

// Per-renderer property values laid over the shared material without copying it.
//
//   MaterialPropertyBlock block;
//   renderer->GetPropertyBlock(block);
//   block.SetColor(kTint, Color::red());
//   renderer->SetPropertyBlock(block);

#include <cstdint>
#include <map>
#include <string_view>

#include "platform/engine/core/color.h"
#include "platform/engine/core/vector4.h"
#include "platform/engine/render/material.h"

namespace platform::engine {

class MaterialPropertyBlock {
 public:
  void SetFloat(int32_t id, float v) { floats_[id] = v; }
  void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  void SetColor(int32_t id, Color c) { colors_[id] = c; }
  void SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
  void SetVector(int32_t id, Vector4 v) { vectors_[id] = v; }
  void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
  // Zero can mean unset or set to zero; HasFloat tells the two apart.
  float GetFloat(int32_t id) const {
    const auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
  }
  // An unset colour is clear here, not white as a Material's is; HasColor tells whether one was
  // set.
  Color GetColor(int32_t id) const {
    const auto it = colors_.find(id);
    return it == colors_.end() ? Color::clear() : it->second;
  }
  Vector4 GetVector(int32_t id) const {
    const auto it = vectors_.find(id);
    return it == vectors_.end() ? Vector4() : it->second;
  }
  bool HasFloat(int32_t id) const { return floats_.count(id) != 0; }
  bool HasColor(int32_t id) const { return colors_.count(id) != 0; }
  // The maps are separate, so one id may hold both a float and a colour.
  bool isEmpty() const { return floats_.empty() && colors_.empty() && vectors_.empty(); }
  void Clear() {
    floats_.clear();
    colors_.clear();
    vectors_.clear();
  }

 private:
  std::map<int32_t, float> floats_;
  std::map<int32_t, Color> colors_;
  std::map<int32_t, Vector4> vectors_;
};

}  // namespace platform::engine
