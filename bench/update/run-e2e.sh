#!/bin/sh
# Page-to-shell installer chunks in the e2e rig (root or user namespaces, the e2e packages).
# Usage: run-e2e.sh <build-dir> [stream MiB ...]   (default: 64 and 256)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run-e2e.sh <build-dir> [MiB ...]}" && pwd)
shift
exec /bin/bash "$here/../../tests/e2e/rig/in-namespace.sh" --binary "$build/vemra-orvane" \
  --build-dir "$build" --timeout 1200 -- /usr/bin/python3 "$here/e2e_bench.py" "$@"
