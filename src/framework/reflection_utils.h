#pragma once
// ReflectionUtils: the registered engine types derived from a base type, in name order
// (the registry's own order). C++ has no list of a program's classes, so "the types of the code module" are the
// component types registered with the engine's type registry.
#include <string>
#include <string_view>
#include <vector>

namespace Master {

class ReflectionUtils {
 public:
  ReflectionUtils() = delete;
  // Names of the registered types that derive (directly or not) from baseType.
  static std::vector<std::string> GetSubClassName(std::string_view baseType);
  // The same for an interface-like base: every registered type whose base chain holds it.
  static std::vector<std::string> GetIntefaceName(std::string_view interfaceType) {
    return GetSubClassName(interfaceType);
  }
};

}  // namespace Master
