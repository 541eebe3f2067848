#!/bin/sh
# Runs a command in a private D-Bus session with a gnome-keyring of its own, unlocked, in a
# fresh home directory. The keyring daemon is stopped and the directory removed afterwards.
set -eu
if [ "${1:-}" = "--in-session" ]; then
  shift
  printf test | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  keyring=$!
  # Wait until the daemon owns the Secret Service name, so that no second one is activated.
  tries=0
  until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q 'boolean true'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$keyring" 2>/dev/null; then
      echo "run_with_keyring: gnome-keyring did not start" >&2
      kill "$keyring" 2>/dev/null || true
      exit 1
    fi
    sleep 0.05
  done
  status=0
  "$@" || status=$?
  kill "$keyring" 2>/dev/null || true
  wait "$keyring" 2>/dev/null || true
  exit "$status"
fi

home=$(mktemp -d "${TMPDIR:-/tmp}/signin-keyring-XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY \
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
  XDG_RUNTIME_DIR="$home/run" \
  dbus-run-session -- "$0" --in-session "$@" || status=$?
exit "$status"
