#!/usr/bin/env bash
# The desktop view's frame time on a result display (selka_bench_view):
# the whole frame replayed from its display lists, a hover frame, the
# contour's list against the same triangles from one vertex buffer, and
# peak RSS. Runs under Xvfb when no display is set.
#   bench/view.sh                 1e5 and 1e6 triangles
#   bench/view.sh --smoke         2000 triangles (part of run.sh --smoke)
#   bench/view.sh 200000          any sizes
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_lib.sh
if ! bench_build selka_bench_view; then
    echo "bench/view.sh: selka_bench_view not built (sanitizer build?)" >&2
    exit 1
fi
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(100000 1000000)
[ "${sizes[0]}" = --smoke ] && sizes=(2000)
export QT_QPA_PLATFORM=xcb
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1288x1002x24" "$BUILD/bin/selka_bench_view" "${sizes[@]}"
fi
exec "$BUILD/bin/selka_bench_view" "${sizes[@]}"
