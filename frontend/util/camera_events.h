#pragma once

// CameraEvents: the front end's one handler of the engine's camera pre-render event, registered
// once per process however many screens ask for it (the main menu does at its start). The handler
// counts the camera renders it has seen.
//
//   MenuCanvas = CameraEvents::EnsureRegistered(MenuCanvas);   // returns its argument
//
// Main thread only.

#include <cstdint>
#include <utility>

namespace frontend {

class CameraEvents {
 public:
  template <class T>
  static T EnsureRegistered(T argument) {
    Register();
    return argument;
  }
  static bool IsRegistered();
  // The camera renders seen since the registration.
  static int64_t RenderCount();

 private:
  static void Register();
};

}  // namespace frontend
