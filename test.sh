#!/usr/bin/env bash
# Runs the whole test suite: sets up what is missing, builds, and runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/setup.sh" release
cd "$here"
ctest --preset release "$@"
