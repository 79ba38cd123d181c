#!/usr/bin/env bash
# Builds the suite and runs the sample analysis; its files stay in build/sample.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja
cmake --build build
bash examples/run-sample.sh build/bin build/sample
