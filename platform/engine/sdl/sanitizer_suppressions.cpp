// Leaks that are not ours: SDL and the X11 client libraries keep allocations until the process
// ends (their caches, the display connection's atoms and input methods), which LeakSanitizer
// reports at exit. Only frames inside those libraries are suppressed, never this project's.
// Any program that opens a window links this (the window's file calls it).

namespace platform::engine::sdl::detail {
void KeepSanitizerSuppressions() {}
}  // namespace platform::engine::sdl::detail

extern "C" const char* __lsan_default_suppressions() {  // NOLINT: the sanitizer's hook
  return "leak:libSDL2\n"
         "leak:libX11\n"
         "leak:libxcb\n"
         "leak:libXi\n"
         "leak:libXext\n"
         "leak:libXcursor\n"
         "leak:libXrandr\n"
         "leak:libdbus\n";
}
