#pragma once
// LoginObjectMap: a component's direct children by name, for the dialogs' field lookups.
// Children without a name are skipped; a later child of the same name replaces an earlier one.
#include <initializer_list>
#include <map>
#include <string>

#include "ui/gcomponent.h"

namespace UserLogin {

class LoginObjectMap {
 public:
  LoginObjectMap() = default;
  explicit LoginObjectMap(ui::GComponent* com) { Init(com); }

  void Init(ui::GComponent* com);
  bool HasObj(const std::string& objName) const { return objs.count(objName) > 0; }
  // The first name in objs, each further one a child of the previous object taken as a
  // component; nullptr when any step is missing.
  ui::GObject* Get(std::initializer_list<std::string> names) const;
  template <class T>
  T* GetObj(std::initializer_list<std::string> names) const {
    return dynamic_cast<T*>(Get(names));
  }

  std::map<std::string, ui::GObject*> objs;
};

}  // namespace UserLogin
