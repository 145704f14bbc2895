/*
 * Copies the manager's region code into the label's text each frame.
 */
#include "frontend/core/region_code_label.h"

#include "frontend/core/quorvel_sdk_base.h"

namespace frontend {

void RegionCodeLabel::Update() {
  if (Label) Label->SetText(QuorvelSdkBase::Instance().RegionCode());
}

}  // namespace frontend
