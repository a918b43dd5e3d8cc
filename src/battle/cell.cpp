#include "battle/cell.h"

namespace battle {}  // namespace battle
