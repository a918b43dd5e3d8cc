#!/usr/bin/env bash
# Runs the payment page test in Chromium. Exit 77 (skipped) when node or chromium is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
server="$(realpath "$1")"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "SKIP: node/npm not installed (tools/setup.sh installs nodejs and npm)"; exit 77
fi
browser="$(command -v chromium || command -v chromium-browser || true)"
if [ -z "$browser" ]; then
  echo "SKIP: chromium not installed (tools/setup.sh installs it)"; exit 77
fi
cd "$here"
if [ ! -d node_modules/playwright-core ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null
fi
PAY_PAGE_SERVER="$server" CHROMIUM="$browser" node --test pay_page.test.mjs
