#!/usr/bin/env bash
# The reward claim under load: one paid order of one account, claimed over and over by wrk
# (the first claim credits it, every later one goes through the same conditional update and
# credits nothing). Prints wrk's latency distribution and checks the order was credited once.
# Uses the page test's helper service (SQLite store). Needs wrk.
#   bench/service_claim_bench.sh [build dir] [seconds] [connections]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/release}"
secs="${2:-10}"
conns="${3:-16}"
helper="$build/tests/pay_page_server"
[ -x "$helper" ] || { echo "build pay_page_server first ($helper)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is not installed" >&2; exit 1; }
work="$(mktemp -d /tmp/bw-claim-bench-XXXXXX)"
mkfifo "$work/in"
"$helper" <"$work/in" >"$work/out" &
helper_pid=$!
exec 3>"$work/in"
cleanup() { exec 3>&- || true; wait "$helper_pid" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/out" ] && break; sleep 0.1; done
read -r port order ks token uid < <(python3 -c '
import json,sys,urllib.parse as u
d=json.loads(open(sys.argv[1]).readline()); q=u.parse_qs(u.urlparse(d["links"][0]).query)
print(d["port"], q["order"][0], q["ks"][0], d["token"], d["userId"])' "$work/out")
base="http://127.0.0.1:$port"
curl -sf -X POST "$base/hpay/sandbox/pay" -H 'Content-Type: application/json' \
  -d "{\"requestData\":{\"order\":\"$order\",\"ks\":\"$ks\",\"method\":\"sandbox_wallet\"}}" >/dev/null
# One claim by hand first: it must credit the order (its answer lists one reward).
first="$(curl -sf -X POST "$base/hpay/reward/claim" -H 'Content-Type: application/json' -H "Authorization: $token" \
  -d "{\"requestData\":{\"rewardOrderIds\":[\"$order\"],\"userId\":$uid}}")"
echo "first claim: $first" | cut -c1-160
cat >"$work/claim.lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Authorization"] = "$token"
wrk.body = '{"requestData":{"rewardOrderIds":["$order"],"userId":$uid}}'
LUA
echo "claim of one order, $conns connections, ${secs}s (SQLite store)"
wrk -t2 -c"$conns" -d"${secs}s" --latency -s "$work/claim.lua" "$base/hpay/reward/claim"
exec 3>&-
wait "$helper_pid" || true
echo "unclaimed paid orders left: $(sed -n 2p "$work/out")"
