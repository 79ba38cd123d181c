# Sourced by the bench scripts (from the repository's root).

# bench_install <package>...: installs the Debian packages that are missing
# (BENCH_NO_INSTALL set: none); fails when the package manager cannot.
bench_install() {
    local missing=() p
    for p in "$@"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    [ -n "${BENCH_NO_INSTALL:-}" ] && return 1
    local sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" >/dev/null 2>&1 ||
        { $sudo apt-get update >/dev/null 2>&1 &&
          $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" >/dev/null 2>&1; }
}

# bench_build <target>...: sets BUILD (BENCH_BUILD, an existing folder
# reused as it is configured; otherwise build-bench made as a release
# build) and builds the targets there (BENCH_JOBS parallel jobs). What the
# build itself needs (compiler, CMake, Ninja, Qt) is installed first when
# missing, as for the tests, so that a bench runs on a fresh machine.
bench_build() {
    [ -n "${BENCH_NO_INSTALL:-}" ] || bash scripts/deps.sh >/dev/null
    BUILD=${BENCH_BUILD:-build-bench}
    if [ -f "$BUILD/CMakeCache.txt" ]; then
        cmake -S . -B "$BUILD" >/dev/null
    else
        cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSELKA_TESTS=OFF >/dev/null
    fi
    cmake --build "$BUILD" --parallel "${BENCH_JOBS:-$(nproc)}" --target "$@" >/dev/null
}

# bench_core: sets CORE, the core a pinned bench runs on: BENCH_CORE, or
# the last CPU this process may run on (away from core 0; inside a CPU set
# the online count could name a CPU outside it).
bench_core() {
    local allowed
    allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status 2>/dev/null | tr ',-' '\n\n' | tail -n 1)
    CORE=${BENCH_CORE:-${allowed:-$(( $(getconf _NPROCESSORS_ONLN) - 1 ))}}
}
