/*
 * Runs the shared phone main loop from the engine's Update.
 */
#include "bridge/frontend/phone_run_loop_pump.h"

#include "platform/phone/main_run_loop.h"

namespace bridge {

void PhoneRunLoopPump::Update() { platform::phone::MainRunLoop::Shared().Pump(); }

}  // namespace bridge
