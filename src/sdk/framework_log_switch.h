#pragma once
// The framework's debug-log switch, kept here in the lower library so that the SDK facade can
// set it at start-up without the SDK depending on the framework. Master::Util::IsLog is a
// reference to this flag; code outside the SDK start-up reads and writes it through that name.
// Main thread only.

namespace sdk {

struct FrameworkLogSwitch {
  FrameworkLogSwitch() = delete;
  static inline bool isOn = false;
};

}  // namespace sdk
