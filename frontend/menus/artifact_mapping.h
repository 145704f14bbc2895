#pragma once

// A level preset of seed codes, as the online campaign set-up and the seed entry screen read it:
// its key text, id (the code's last digit), start money, four parameter ranges (a maximum of 0
// hides the slider on the set-up screen), the code digit, whether the sliders are fixed at their
// maxima or the fourth code digit drives the fourth slider instead of the third, and the level
// flag handed to the level's set-up.

#include <cstdint>
#include <string>

namespace frontend {

struct ArtifactMapping {
  struct Range {
    int32_t minimum = 0;
    int32_t maximum = 0;
  };
  std::string artifactText;
  int32_t keyId = 0;
  int32_t startMoney = 0;
  Range ranges[4];
  int32_t codeDigit = 0;
  bool fixed = false;
  bool alternate = false;
  uint8_t levelFlag = 0;
};

}  // namespace frontend
