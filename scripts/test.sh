#!/usr/bin/env bash
# Sets up, builds and runs every test: first the normal build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build.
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
