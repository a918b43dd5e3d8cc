#include "framework/reflection_utils.h"

#include "engine/reflect.h"

namespace Master {

std::vector<std::string> ReflectionUtils::GetSubClassName(std::string_view baseType) {
  std::vector<std::string> out;
  for (const std::string& name : engine::TypeRegistry::Names()) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(name);
    if (!info || info->name() == baseType) continue;
    // Every registered type is a component; the chain below names only the described bases.
    if (baseType == "Component" || info->IsA(baseType)) out.push_back(name);
  }
  return out;
}

}  // namespace Master
