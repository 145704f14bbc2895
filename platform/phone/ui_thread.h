#pragma once

// Views, controllers and the keyboard belong to the main thread. Their operations call
// `RequireMainThread`: off the main thread it throws std::logic_error when the setting
// "phone.strict_main_thread" is on (tests), and logs a warning otherwise, so that a release
// build keeps running while a test points at the caller.
//
//   void View::AddSubview(...) { RequireMainThread("View::AddSubview"); ... }

#include <string_view>

namespace platform::phone {

void RequireMainThread(std::string_view what);

}  // namespace platform::phone

namespace platform::phone {

// Puts the toolkit's process-wide state back (keyboard, windows, text measurer, named images
// and their hook): each test's phone calls it.
void ResetUiForTesting();

}  // namespace platform::phone
