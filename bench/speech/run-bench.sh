#!/bin/sh
# Runs bench_speech under a private X display. Usage: run-bench.sh <build-dir> [calls]
set -eu
build=${1:?usage: run-bench.sh <build-dir> [calls]}
calls=${2:-300}
exec xvfb-run -a -s "-screen 0 1280x800x24" env NO_AT_BRIDGE=1 \
  "$build/bench/speech/bench_speech" "$calls"
