#pragma once

// The responder chain of views and view controllers: a view answers its controller when it is
// a controller's root view, else its superview; a controller answers the controller that
// presented it, else its view's superview. The top-controller lookup walks it.
//
//   for (Responder* r = view; r != nullptr; r = r->NextResponder()) { ... }

namespace platform::phone {

class Responder {
 public:
  virtual ~Responder() = default;
  virtual Responder* NextResponder() const = 0;
};

}  // namespace platform::phone
