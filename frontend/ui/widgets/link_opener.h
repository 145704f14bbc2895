#pragma once

// Opens a configured web address in the system's browser: on Open (a button's click), and also
// when it starts if openOnStart is set. Its object survives scene loads.
//
//   auto opener = go->AddComponent<LinkOpener>();
//   opener->url = "https://deposits.example/news";
//   button->onClick.AddListener([opener] { opener->Open(); });
//
// Each Open opens the address again. Only http, https and mailto addresses reach the browser (the
// engine refuses others).

#include <string>

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class LinkOpener final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LinkOpener);

  std::string url;
  bool openOnStart = false;

  void Open();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace frontend
