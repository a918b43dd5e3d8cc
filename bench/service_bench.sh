#!/usr/bin/env bash
# Throughput and latency of bramble-services, side by side with nginx serving a 1 KB static
# file on the same machine in the same run: a login (argon2id bound) and a small
# authenticated JSON call (get_coin with the login token). Needs wrk and nginx-light.
# Given a second bramble-services binary (an earlier build), runs the same calls against it
# in the same run, for a before/after comparison; nginx runs first and last, to show how
# much the machine's load moved meanwhile.
# With rounds > 1, nginx and get_coin take turns that many times and the closing line compares
# their medians (the machine is shared, and its load moves between runs).
#   bench/service_bench.sh [build dir] [seconds per run] [connections] [earlier binary] [rounds]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/release}"
secs="${2:-10}"
conns="${3:-16}"
before_bin="${4:-}"
rounds="${5:-1}"
bin="$build/apps/bramble-services/bramble-services"
[ -z "$before_bin" ] || [ -x "$before_bin" ] || { echo "no earlier binary at $before_bin" >&2; exit 1; }
[ -x "$bin" ] || { echo "build bramble-services first ($bin)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is not installed" >&2; exit 1; }
nginx_bin="$(command -v nginx || echo /usr/sbin/nginx)"

work="$(mktemp -d /tmp/bw-service-bench-XXXXXX)"
svc_pids=(); nginx_started=""
cleanup() {
  for p in "${svc_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$nginx_started" ] && "$nginx_bin" -p "$work/nginx" -c nginx.conf -s stop 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

envelope() { printf '{"requestData":%s,"request_data":"","sign":"","timestamp":0}' "$1"; }
lua() {  # lua FILE BODY [AUTH]
  python3 - "$1" "$2" "${3:-}" <<'PY'
import json, sys
path, body, auth = sys.argv[1:4]
lines = ['wrk.method = "POST"', 'wrk.body = %s' % json.dumps(body), 'wrk.headers["Content-Type"] = "application/json"']
if auth:
    lines.append('wrk.headers["Authorization"] = %s' % json.dumps(auth))
open(path, "w").write("\n".join(lines) + "\n")
PY
}
login_body="$(envelope '{"email":"bench@example.org","password":"bench-pass","liveReq":"","basic":{"product_id":495}}')"

# start_service NAME BINARY: a service with its own store, one registered account signed in;
# leaves $work/NAME/{port,login.lua,coin.lua}.
start_service() {
  local name="$1" exe="$2" dir="$work/$1"
  mkdir -p "$dir"
  "$exe" --keygen "$dir/keys" >/dev/null
  local port; port="$(free_port)"
  "$exe" --data-dir "$dir/data" --keys "$dir/keys/service_keys.json" --port "$port" >"$dir/service.log" 2>&1 &
  svc_pids+=($!)
  for _ in $(seq 50); do curl -sf "http://127.0.0.1:$port/health" >/dev/null && break; sleep 0.1; done
  local base="http://127.0.0.1:$port"
  curl -sf -X POST "$base/hpay/sys/register" -H 'Content-Type: application/json' \
    -d "$(envelope '{"email":"bench@example.org","password":"bench-pass","liveReq":"1","zipCode":"","basic":{"product_id":495}}')" >/dev/null
  local login token user_id
  login="$(curl -sf -X POST "$base/hpay/sys/login" -H 'Content-Type: application/json' -d "$login_body")"
  token="$(python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["token"])' <<<"$login")"
  user_id="$(python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["id"])' <<<"$login")"
  lua "$dir/login.lua" "$login_body"
  lua "$dir/coin.lua" "$(envelope "{\"goldCoin\":0,\"userId\":\"$user_id\",\"basic\":{\"product_id\":495}}")" "$token"
  echo "$port" >"$dir/port"
}
start_service after "$bin"
[ -z "$before_bin" ] || start_service before "$before_bin"

mkdir -p "$work/nginx/www" "$work/nginx/logs"
head -c 1024 /dev/urandom | base64 -w0 | head -c 1024 >"$work/nginx/www/one_kb.txt"
chmod 755 "$work" "$work/nginx" "$work/nginx/www"; chmod 644 "$work/nginx/www/one_kb.txt"  # nginx workers run as nobody
nginx_port="$(free_port)"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  server { listen 127.0.0.1:$nginx_port; root $work/nginx/www; }
}
CONF
"$nginx_bin" -p "$work/nginx" -c nginx.conf
nginx_started=1

last_rps=""
run() {  # run NAME URL [LUA]
  local name="$1" url="$2" script="${3:-}"
  local out
  if [ -n "$script" ]; then
    out="$(wrk -t2 -c"$conns" -d"${secs}s" --latency -s "$script" "$url")"
  else
    out="$(wrk -t2 -c"$conns" -d"${secs}s" --latency "$url")"
  fi
  local rps p50 p99 errors
  rps="$(awk '/Requests\/sec/ {print $2}' <<<"$out")"
  p50="$(awk '$1=="50%" {print $2}' <<<"$out")"
  p99="$(awk '$1=="99%" {print $2}' <<<"$out")"
  errors="$(grep -E 'Non-2xx|Socket errors' <<<"$out" | tr -s ' ' | tr '\n' ';' || true)"
  printf '| %s | %s | %s | %s | %s |\n' "$name" "$rps" "$p50" "$p99" "${errors:-none}"
  last_rps="$rps"
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

echo "# bramble-services vs nginx, $(date -u +%Y-%m-%dT%H:%MZ), $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'))"
echo "# wrk -t2 -c$conns -d${secs}s --latency; service on SQLite (WAL), argon2id m=19 MiB t=2 p=1"
echo "# this build: $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)${before_bin:+; earlier binary: $before_bin}"
echo "# load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| Run | Requests/s | p50 | p99 | Errors |"
echo "|---|---|---|---|---|"
nginx_url="http://127.0.0.1:$nginx_port/one_kb.txt"
coin_path="/ss-apis/acct/v1.0/extra_user/get_coin"
nginx_rates=""; coin_rates=""
for round in $(seq "$rounds"); do
  run "nginx, 1 KB static file" "$nginx_url"; nginx_rates+=" $last_rps"
  run "get_coin (authenticated JSON call)" "http://127.0.0.1:$(cat "$work/after/port")$coin_path" "$work/after/coin.lua"
  coin_rates+=" $last_rps"
  [ -z "$before_bin" ] || run "get_coin, earlier binary" "http://127.0.0.1:$(cat "$work/before/port")$coin_path" "$work/before/coin.lua"
done
run "login (argon2id)" "http://127.0.0.1:$(cat "$work/after/port")/hpay/sys/login" "$work/after/login.lua"
[ -z "$before_bin" ] || run "login, earlier binary" "http://127.0.0.1:$(cat "$work/before/port")/hpay/sys/login" "$work/before/login.lua"
run "nginx again, 1 KB static file" "$nginx_url"; nginx_rates+=" $last_rps"
echo
nginx_median="$(median <<<"$nginx_rates")"; coin_median="$(median <<<"$coin_rates")"
awk -v c="$coin_median" -v n="$nginx_median" 'BEGIN {printf "# get_coin / nginx: %.0f / %.0f requests/s (medians) = %.0f %%\n", c, n, 100 * c / n}'
echo "# load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
