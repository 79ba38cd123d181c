# Sourced by the build and CI scripts: `phase <name> <command...>` runs the
# command and records its wall time; the table of the phases run so far is
# printed when the script exits, failed or not.
_phase_rows=()
_phase_t0=$(date +%s)

phase() {
    local name=$1 start status=0
    shift
    start=$(date +%s)
    "$@" || status=$?
    local secs=$(( $(date +%s) - start ))
    local row
    row=$(printf '%-22s %6d s %s' "$name" "$secs" "$([ $status -eq 0 ] || echo "(failed, status $status)")")
    _phase_rows+=("$row")
    [ -n "${PHASE_LOG:-}" ] && echo "$row" >> "$PHASE_LOG"
    return $status
}

_phase_report() {
    [ ${#_phase_rows[@]} -eq 0 ] && return
    echo "== phase times ($(nproc) cores, $(cut -d' ' -f1-3 /proc/loadavg) load) =="
    printf '%s\n' "${_phase_rows[@]}"
    printf '%-22s %6d s\n' "total" $(( $(date +%s) - _phase_t0 ))
}
trap _phase_report EXIT
