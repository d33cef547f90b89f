// A GLib object reference (GMime objects) that is given back when it goes.
#pragma once
#include <glib-object.h>

namespace vondrel::mail {

template <class T>
struct Ref {
  T* p = nullptr;
  explicit Ref(T* q) : p(q) {}
  ~Ref() {
    if (p) g_object_unref(p);
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
};

}  // namespace vondrel::mail
