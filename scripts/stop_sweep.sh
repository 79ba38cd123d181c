#!/usr/bin/env bash
# Stops the induction sample's satmag-n1 (examples/induction, after
# inpsplit) at random moments, run after run, as a user's Ctrl-C or kill
# would, and reports each run that outlived its signal by more than a few
# seconds (a hang: its wait channel and kernel stack are printed, then it is
# killed), ended with another status than 128 + the signal, left a result
# of the unfinished iteration or gave no stop line on standard error.
#
#   bash scripts/stop_sweep.sh [runs] [bin folder]
#
# runs: 800 unless given; bin folder: build/bin. Half the signals are
# SIGINT sent to the run's process group (Ctrl-C), half SIGTERM to the run
# alone (kill); the moments are spread over the length of a whole run,
# from the moment the run's log is there.
# Exit status 1 when any run failed so. The tests stop a few runs the same
# way (tests/casefolder/stop_in_stdio_test.cpp); this is the long sweep.
set -u

runs=${1:-800}
bin=$(cd "${2:-build/bin}" && pwd) || exit 1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
limit_ms=3000
results="as-node-resl.txt as-felm-resl.txt as-nresl-struct.tmp as-eresl-struct.tmp as-proptv-struct.tmp"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/prepared"
cp "$source_dir"/examples/induction/*.txt "$work/prepared/"
(cd "$work/prepared" && "$bin/inpsplit" > /dev/null) || { echo "inpsplit failed"; exit 1; }

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The length of a whole run, the shortest of three, over which the moments
# are spread.
length_ms=0
for k in 1 2 3; do
    rm -rf "$work/run" && cp -r "$work/prepared" "$work/run"
    start=$(now_ms)
    (cd "$work/run" && "$bin/satmag-n1" > /dev/null 2>&1)
    took=$(( $(now_ms) - start ))
    if [ "$length_ms" -eq 0 ] || [ "$took" -lt "$length_ms" ]; then length_ms=$took; fi
done
[ "$length_ms" -gt 0 ] || length_ms=1
echo "a whole run takes ${length_ms} ms; ${runs} runs"

stopped=0 finished=0 failed=0
for ((i = 1; i <= runs; ++i)); do
    rm -rf "$work/run" && cp -r "$work/prepared" "$work/run"
    if (( i % 2 )); then sig=INT; number=2; target=group; else sig=TERM; number=15; target=run; fi
    wait_ms=$(( (RANDOM * 32768 + RANDOM) % length_ms ))
    # A session and process group of its own, as a shell's job.
    (cd "$work/run" && exec setsid "$bin/satmag-n1" > out.txt 2> err.txt) &
    pid=$!
    # From the moment its log is there: before its handler is in place a
    # signal ends any program without a word.
    for ((n = 0; n < 1000; ++n)); do
        [ -e "$work/run/satmag.log" ] && break
        sleep 0.005
    done
    sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
    if ! kill -0 "$pid" 2> /dev/null; then
        wait "$pid"
        finished=$((finished + 1))
        continue
    fi
    if [ "$target" = group ]; then kill -s "$sig" -- "-$pid"; else kill -s "$sig" "$pid"; fi
    sent=$(now_ms)
    while kill -0 "$pid" 2> /dev/null && (( $(now_ms) - sent < limit_ms )); do
        sleep 0.02
    done
    fault=""
    if kill -0 "$pid" 2> /dev/null; then
        fault="outlived SIG$sig by ${limit_ms} ms, waiting in $(cat "/proc/$pid/wchan" 2> /dev/null)"
        cat "/proc/$pid/stack" 2> /dev/null | sed 's/^/    /'
        kill -s KILL -- "-$pid"
    fi
    wait "$pid"
    status=$?
    stopped=$((stopped + 1))
    if [ -z "$fault" ]; then
        if [ "$status" -eq 0 ] || [ "$status" -eq 2 ]; then
            # The signal came as the run was ending.
            stopped=$((stopped - 1)) finished=$((finished + 1))
            continue
        fi
        [ "$status" -eq $((128 + number)) ] || fault="status $status after SIG$sig"
        grep -q "Error. Stopped by signal SIG$sig" "$work/run/err.txt" ||
            fault="${fault:+$fault; }no stop line: $(cat "$work/run/err.txt")"
        for name in $results; do
            [ -e "$work/run/$name" ] && fault="${fault:+$fault; }$name left"
        done
    fi
    if [ -n "$fault" ]; then
        failed=$((failed + 1))
        echo "run $i (SIG$sig to the $target after ${wait_ms} ms): $fault"
    fi
done
echo "$stopped stopped, $finished ended before their signal, $failed failed"
[ "$failed" -eq 0 ]
