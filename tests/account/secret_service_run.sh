#!/bin/sh
# Runs the Secret Service cases of the account tests inside a private D-Bus session with
# gnome-keyring-daemon, its keyring in a temporary home (the user's own keyring is never
# touched). Skips (status 77) with a message when dbus-run-session or gnome-keyring-daemon
# is missing (Debian packages dbus-daemon, dbus-bin and gnome-keyring).
#   secret_service_run.sh ACCOUNT_TESTS_BINARY
set -u
bin=$1
for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (Debian packages dbus-daemon, dbus-bin and gnome-keyring)"
    exit 77
  fi
done
home=$(mktemp -d /tmp/bw-secret-session-XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/data" "$home/config" "$home/run"
chmod 700 "$home/run"
HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run \
BW_SECRET_SERVICE_SESSION=1 dbus-run-session -- sh -c '
  # The login keyring, made and unlocked with a throw-away password read from standard input.
  printf "%s" "bramble-test-keyring" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  keyring=$!
  # Until the daemon owns the Secret Service name on this bus (a start takes a moment).
  tries=0
  until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ] || ! kill -0 $keyring 2>/dev/null; then
      echo "gnome-keyring-daemon did not offer the Secret Service"; kill $keyring 2>/dev/null; exit 1
    fi
    sleep 0.05
  done
  status=0
  "$0" --gtest_filter="SecretServiceVault.*" || status=$?
  kill $keyring 2>/dev/null
  wait $keyring 2>/dev/null
  exit $status
' "$bin"
