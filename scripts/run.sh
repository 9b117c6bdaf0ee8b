#!/usr/bin/env bash
# Sets up, builds and starts a program: animclip (default) or reclip.
# Further arguments go to the program (the first names the other program,
# which turns on "Switch Converter").
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-animclip}"
shift || true
case "$program" in
  animclip|reclip) ;;
  *) echo "usage: scripts/run.sh [animclip|reclip] [args...]" >&2; exit 2 ;;
esac
bash scripts/setup.sh
bash scripts/build.sh default animclip reclip vantorelmedia data_vantorel-gif-data data_vantorel-flv-profiles
exec "build/bin/$program" "$@"
