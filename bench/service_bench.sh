#!/usr/bin/env bash
# Throughput and latency of bramble-services, side by side with nginx serving a 1 KB static
# file on the same machine in the same run: a login (argon2id bound) and a small
# authenticated JSON call (get_coin with the login token). Needs wrk and nginx-light.
#   bench/service_bench.sh [build dir] [seconds per run] [connections]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/release}"
secs="${2:-10}"
conns="${3:-16}"
bin="$build/apps/bramble-services/bramble-services"
[ -x "$bin" ] || { echo "build bramble-services first ($bin)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is not installed" >&2; exit 1; }
nginx_bin="$(command -v nginx || echo /usr/sbin/nginx)"

work="$(mktemp -d /tmp/bw-service-bench-XXXXXX)"
svc_pid=""; nginx_started=""
cleanup() {
  [ -n "$svc_pid" ] && kill "$svc_pid" 2>/dev/null || true
  [ -n "$nginx_started" ] && "$nginx_bin" -p "$work/nginx" -c nginx.conf -s stop 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

"$bin" --keygen "$work/keys" >/dev/null
svc_port="$(free_port)"
"$bin" --data-dir "$work/data" --keys "$work/keys/service_keys.json" --port "$svc_port" >"$work/service.log" 2>&1 &
svc_pid=$!
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$svc_port/health" >/dev/null && break; sleep 0.1; done

base="http://127.0.0.1:$svc_port"
envelope() { printf '{"requestData":%s,"request_data":"","sign":"","timestamp":0}' "$1"; }
curl -sf -X POST "$base/hpay/sys/register" -H 'Content-Type: application/json' \
  -d "$(envelope '{"email":"bench@example.org","password":"bench-pass","liveReq":"1","zipCode":"","basic":{"product_id":495}}')" >/dev/null
login_body="$(envelope '{"email":"bench@example.org","password":"bench-pass","liveReq":"","basic":{"product_id":495}}')"
login="$(curl -sf -X POST "$base/hpay/sys/login" -H 'Content-Type: application/json' -d "$login_body")"
token="$(python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["token"])' <<<"$login")"
user_id="$(python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["id"])' <<<"$login")"
coin_body="$(envelope "{\"goldCoin\":0,\"userId\":\"$user_id\",\"basic\":{\"product_id\":495}}")"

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
lua "$work/login.lua" "$login_body"
lua "$work/coin.lua" "$coin_body" "$token"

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
}

echo "# bramble-services vs nginx, $(date -u +%Y-%m-%dT%H:%MZ), $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'))"
echo "# wrk -t2 -c$conns -d${secs}s --latency; service on SQLite (WAL), argon2id m=19 MiB t=2 p=1"
echo
echo "| Run | Requests/s | p50 | p99 | Errors |"
echo "|---|---|---|---|---|"
run "nginx, 1 KB static file" "http://127.0.0.1:$nginx_port/one_kb.txt"
run "get_coin (authenticated JSON call)" "$base/ss-apis/acct/v1.0/extra_user/get_coin" "$work/coin.lua"
run "login (argon2id)" "$base/hpay/sys/login" "$work/login.lua"
