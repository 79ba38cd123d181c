#!/usr/bin/env bash
# Runs the sample analysis with the programs in $1 in a temporary folder and
# prints its logs.
set -euo pipefail
BIN=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$HERE"/frame/* "$WORK"/
cd "$WORK"
"$BIN"/harmsolv
cat harmsolv.log
