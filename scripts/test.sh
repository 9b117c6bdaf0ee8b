#!/usr/bin/env bash
# Sets up, builds and runs every test: first the normal build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, then the
# ThreadSanitizer build with the tests labelled "tsan" (only their
# executables are built: each test's executable is named after its target).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
jobs="$(nproc)"

bash scripts/build.sh default
ctest --preset default -j "$jobs"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
bash scripts/build.sh asan
ctest --preset asan -j "$jobs"

unset ASAN_OPTIONS UBSAN_OPTIONS
# die_after_fork=0: the tests start the ffmpeg command from threaded programs.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp die_after_fork=0 halt_on_error=1"
source scripts/compiler-cache.sh
cmake --preset tsan >/dev/null
# A test not built yet is listed as "Could not find executable".
mapfile -t tsan_targets < <(ctest --preset tsan -N -V 2>&1 |
                            sed -n -e 's/^.*Test command: \([^ ]*\).*$/\1/p' \
                                   -e 's/^Could not find executable \([^ ]*\)$/\1/p' |
                            xargs -n1 basename | sort -u)
bash scripts/build.sh tsan "${tsan_targets[@]}"
ctest --preset tsan -j "$jobs"
