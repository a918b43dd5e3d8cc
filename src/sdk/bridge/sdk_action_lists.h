/*
 * Stores the game's callbacks in one vector per callback type and picks the vector at compile time
 * from the type of the action passed in. Add and Remove both go through ListOf, whose
 * specializations map each type to its member. A bridge then walks the public vectors itself, as
 * ProxyBridge::PlayAd does with _onActions.
 */
#pragma once
// The eleven listener lists of a bridge, one per callback type of SdkAction. Adding appends;
// removing deletes the first equal entry (the same callback handle). Main thread only.
#include <algorithm>
#include <vector>

#include "sdk/bridge/sdk_action.h"

namespace sdk::bridge {

class SdkActionLists {
 public:
  std::vector<SdkAction::OnAction> _onActions;
  std::vector<SdkAction::DoAction> _doActions;
  std::vector<SdkAction::IsAction> _isActions;
  std::vector<SdkAction::JumpAction> _jumpActions;
  std::vector<SdkAction::SetAction> _setActions;
  std::vector<SdkAction::GetIntAction> _getIntActions;
  std::vector<SdkAction::GetStringAction> _getStringActions;
  std::vector<SdkAction::GetLongAction> _getLongActions;
  std::vector<SdkAction::GetFloatAction> _getFloatActions;
  std::vector<SdkAction::GetDoubleAction> _getDoubleActions;
  std::vector<SdkAction::GetObjectAction> _getObjectActions;

  template <class A>
  void Add(const A& action) {
    // Null callbacks are dropped here because PlayAd calls its entries unchecked, and calling a
    // null one would dereference a null pointer. Duplicates are kept: a handle added twice is
    // called twice.
    if (action) ListOf<A>().push_back(action);
  }
  template <class A>
  void Remove(const A& action) {
    auto& list = ListOf<A>();
    auto it = std::find(list.begin(), list.end(), action);
    // One call undoes one Add, and an unknown handle changes nothing.
    if (it != list.end()) list.erase(it);
  }

  // The list of a callback type.
  template <class A>
  std::vector<A>& ListOf();
};

// Full specializations are ordinary functions, so they need inline to be defined in a header
// included by several sources.
template <>
inline std::vector<SdkAction::OnAction>& SdkActionLists::ListOf() { return _onActions; }
template <>
inline std::vector<SdkAction::DoAction>& SdkActionLists::ListOf() { return _doActions; }
template <>
inline std::vector<SdkAction::IsAction>& SdkActionLists::ListOf() { return _isActions; }
template <>
inline std::vector<SdkAction::JumpAction>& SdkActionLists::ListOf() { return _jumpActions; }
template <>
inline std::vector<SdkAction::SetAction>& SdkActionLists::ListOf() { return _setActions; }
template <>
inline std::vector<SdkAction::GetIntAction>& SdkActionLists::ListOf() { return _getIntActions; }
template <>
inline std::vector<SdkAction::GetStringAction>& SdkActionLists::ListOf() {
  return _getStringActions;
}
template <>
inline std::vector<SdkAction::GetLongAction>& SdkActionLists::ListOf() { return _getLongActions; }
template <>
inline std::vector<SdkAction::GetFloatAction>& SdkActionLists::ListOf() {
  return _getFloatActions;
}
// This has the same signature as GetFloatAction; without DoubleTag both would be one type and this
// specialization a redefinition.
template <>
inline std::vector<SdkAction::GetDoubleAction>& SdkActionLists::ListOf() {
  return _getDoubleActions;
}
template <>
inline std::vector<SdkAction::GetObjectAction>& SdkActionLists::ListOf() {
  return _getObjectActions;
}

}  // namespace sdk::bridge
