#!/bin/sh
# Runs a command in a private D-Bus session with a gnome-keyring of its own, unlocked, in a
# fresh home directory that is removed afterwards.
set -eu
home=$(mktemp -d "${TMPDIR:-/tmp}/signin-keyring-XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY \
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
  XDG_RUNTIME_DIR="$home/run" \
  dbus-run-session -- sh -c \
  'printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"' \
  keyring "$@" || status=$?
exit "$status"
