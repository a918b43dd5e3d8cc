#pragma once
// How many cores this process may run on: its affinity mask where the system has one (a
// process pinned with taskset, a container's share), else the machine's count; at least 1.
namespace engine {

unsigned UsableCores();

}  // namespace engine
