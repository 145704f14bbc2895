#pragma once

// The platform's share sheet, as the engine offers it to game code. Open records the request
// (text and subject) and hands it to the backend's handler, which shows the sheet and calls
// `done` once it has closed; the game's completion then runs once, on the main thread, however
// often `done` is called. Without a handler no sheet can be shown and the completion runs at
// once. Requests stay recorded for the running engine (tests read them).
//
//   NativeShare::SetHandler([](const NativeShare::Request& r, std::function<void()> done) {
//     ShowSheet(r.text, r.subject, std::move(done));
//   });
//   NativeShare::Open({"Play my level 1234567890", "A level"}, [this] { shareRunning = false; });

#include <functional>
#include <string>
#include <vector>

namespace platform::engine {

class NativeShare {
 public:
  struct Request {
    std::string text;
    std::string subject;
    friend bool operator==(const Request&, const Request&) = default;
  };
  using Handler = std::function<void(const Request&, std::function<void()> done)>;

  static void Open(Request request, std::function<void()> onFinished);
  static const std::vector<Request>& requests();
  static void SetHandler(Handler handler);
};

}  // namespace platform::engine
