#!/usr/bin/env bash
# Prints the cost of stacked lists. Usage: bench/views/run.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
"$build/bench/views/bench_list_stack"
