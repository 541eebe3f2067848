#!/bin/sh
# Runs bench_bridge under a private X display: the round trips, the shell's peak memory while
# a foreign page and then an admitted page post large bodies, and the path operations.
# Usage: run-bench.sh <build-dir> [calls] [MiB per post]
set -eu
build=${1:?usage: run-bench.sh <build-dir> [calls] [MiB per post]}
calls=${2:-2000}
mib=${3:-1024}
run() {
  xvfb-run -a -s "-screen 0 1280x800x24" env NO_AT_BRIDGE=1 "$build/bench/bridge/bench_bridge" "$@"
}
run "$calls"
echo "-- a foreign page posts 3 x $mib MiB without the key"
run --flood "$mib" 3 foreign
echo "-- an admitted page posts 3 x $mib MiB through the page API"
run --flood "$mib" 3 api
echo "-- path operations"
"$build/bench/bridge/bench_bridge" --paths 400000
