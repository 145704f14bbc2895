#pragma once

// The gallery's prefabs (the screen and a slot) and the campaign screen's button that opens it.
//
//   RegisterGalleryPrefabs();                   // with the campaign scene's other prefabs
//   AddGalleryButton(screenRoot);               // the button at the top of the screen

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"

namespace frontend {

inline constexpr const char* kGalleryButtonPath = "CampaignScreen/Gallery";

void RegisterGalleryPrefabs();
void AddGalleryButton(const platform::engine::Ref<platform::engine::GameObject>& screenRoot);

}  // namespace frontend
