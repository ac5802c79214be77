#pragma once
// The common entity classes told apart by one comparison of their type's
// name, before the chain of dynamic_casts the others go through: a failing
// cast walks the class tree, and the paint, the reads and the saves ask it
// of every entity. Names compare by address, so a false miss only means the
// chain of casts decides.

#include <typeinfo>

namespace mvk {

// The object when it is exactly of class T (not of a class derived from
// it), else null.
template <class T, class Base>
T* ExactlyOf(Base& Object) {
  return typeid(Object).name() == typeid(T).name() ? static_cast<T*>(&Object) : nullptr;
}
template <class T, class Base>
const T* ExactlyOf(const Base& Object) {
  return typeid(Object).name() == typeid(T).name() ? static_cast<const T*>(&Object) : nullptr;
}

}  // namespace mvk
