#pragma once
// The dynamic type of an entity reached through a call or a smart pointer:
// typeid on such an expression would evaluate it inside typeid, which clang
// warns of.

#include <typeinfo>

#include "core/MvkData.h"

inline const std::type_info& DynamicType(const TMvkData& D) { return typeid(D); }
