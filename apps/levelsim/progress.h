#pragma once

// Progress of a long run on a terminal: one line on standard error, rewritten in place at most
// five times a second ("levelsim: replay: tick 4096 of 14400 (28%)") and erased at the end.
// Nothing at all when standard error is not a terminal, so logs and pipes stay clean.

#include <chrono>
#include <cstdint>
#include <string>

namespace levelsim {

class Progress {
 public:
  // Shown only when standard error is a terminal.
  explicit Progress(std::string label);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // The run has reached `tick` of about `total` ticks (0: unknown).
  void Update(int32_t tick, int32_t total);
  // Erases the line; also done by the destructor.
  void Finish();

 private:
  std::string label_;
  bool enabled_ = false;
  bool shown_ = false;
  std::chrono::steady_clock::time_point next_;
};

}  // namespace levelsim
