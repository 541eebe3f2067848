// An owning reference to a GObject.
#pragma once

#include <glib-object.h>

#include <utility>

namespace platform::common {

// Holds one reference to a GObject (or none) and drops it when reset or destroyed.
template <class T>
class GObjectRef {
 public:
  GObjectRef() = default;

  // Takes over a reference that the caller owns.
  static GObjectRef adopt(T* object) {
    GObjectRef ref;
    ref.object_ = object;
    return ref;
  }
  // Takes a reference of its own; a floating reference is sunk.
  static GObjectRef retain(T* object) {
    if (object) g_object_ref_sink(object);
    return adopt(object);
  }

  GObjectRef(GObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectRef& operator=(GObjectRef&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
  ~GObjectRef() { reset(); }

  void reset() {
    if (object_) g_object_unref(std::exchange(object_, nullptr));
  }
  T* get() const { return object_; }
  // Hands the reference over to the caller.
  T* release() { return std::exchange(object_, nullptr); }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

}  // namespace platform::common
