#pragma once
// A component's hold on one of its world's long-lived services (a type with a static main()),
// for code that asks for it every frame: the service is looked up once and again only after
// the one held has gone, so a lookup through the world's statics is not paid per frame.

#include "platform/object.h"

namespace cf {

template <class T>
class ServiceHandle {
  public:
    // The service, or null while the world has none.
    T* get() const {
        if (T* held = held_.get()) return held;
        held_ = T::main();
        return held_.get();
    }

  private:
    mutable Ref<T> held_;
};

}  // namespace cf
