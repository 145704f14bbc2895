#pragma once

// A choice among options. The value is clamped to the options; a change fires onValueChanged
// (but SetValueWithoutNotify) and shows the chosen option's text in captionText. Headless, the
// list is state: a click opens it (IsExpanded), Hide closes it.
//
//   dropdown->AddOptions({"640 x 360", "800 x 600"});
//   dropdown->onValueChanged.AddListener([](int32_t index) { ... });
//   dropdown->SetValue(1);

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/engine_event.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"

namespace platform::engine {

class Dropdown : public Selectable,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
 public:
  ENGINE_COMPONENT(Dropdown);
  struct OptionData {
    std::string text;
    Ref<Sprite> image;
  };

  const std::vector<OptionData>& options() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  // Appended after the options present.
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& options);
  void ClearOptions();
  int32_t value() const { return value_; }
  void SetValue(int32_t v) { Set(v, true); }
  void SetValueWithoutNotify(int32_t v) { Set(v, false); }
  void RefreshShownValue();
  Ref<Text> captionText;
  Ref<Image> captionImage;
  EngineEvent<int32_t> onValueChanged;

  void Show() { expanded_ = true; }
  void Hide() { expanded_ = false; }
  bool IsExpanded() const { return expanded_; }
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  void OnCancel(BaseEventData&) override { Hide(); }

 protected:
  void Start() override { RefreshShownValue(); }

 private:
  void Set(int32_t v, bool notify);
  std::vector<OptionData> options_;
  int32_t value_ = 0;
  bool expanded_ = false;
};

}  // namespace platform::engine
