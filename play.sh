#!/usr/bin/env bash
# Plays Bramblewatch: sets up what is missing, builds, and starts the game. Arguments are
# passed on to the game (for example --drive, --autoplay 3, --data-dir DIR).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/setup.sh" release
exec "$here/build/release/apps/bramblewatch/bramblewatch" "$@"
