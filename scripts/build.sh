#!/usr/bin/env bash
# Configures and builds one preset: "default" (build/) or "asan" (build-asan/).
# Further arguments name the targets to build (all when none).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
preset="${1:-default}"
shift || true
cmake --preset "$preset" >/dev/null
if (($#)); then
  cmake --build --preset "$preset" --target "$@"
else
  cmake --build --preset "$preset"
fi
