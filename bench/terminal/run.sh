#!/usr/bin/env bash
# Prints the renderer's byte counts. Usage: bench/terminal/run.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
"$build/bench/terminal/bench_render"
