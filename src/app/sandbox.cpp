#include "app/sandbox.h"

namespace app {
void RegisterSandboxComponents() {}
}  // namespace app
