#include "accountsdk/login/qv_fb_share_model.h"

#include "platform/phone/json_reader.h"

namespace accountsdk {

QVFBShareModel QVFBShareModel::FromJson(std::string_view json) {
  QVFBShareModel model;
  const auto parsed = platform::phone::ParseJsonBounded(json, kMaxJsonBytes);
  if (!parsed || !parsed->is_object()) return model;
  auto text = [&parsed](const char* key) {
    const auto it = parsed->find(key);
    if (it == parsed->end()) return std::string();
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    return std::string();
  };
  model.type = text("type");
  model.linkUrl = text("linkUrl");
  model.photoUri = text("photoUri");
  model.videoUrl = text("videoUrl");
  model.Description = text("description");
  return model;
}

}  // namespace accountsdk
