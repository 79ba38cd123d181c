#!/usr/bin/env bash
# Builds the suite's programs and libraries (not the tests) and runs the
# sample analysis; its files stay in build/sample.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target selka_deliverables
bash examples/run-sample.sh build/bin build/sample
