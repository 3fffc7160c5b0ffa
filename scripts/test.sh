#!/usr/bin/env bash
# Builds Corvalet with its tests and runs every test (the Qt ones offscreen, so no display is
# needed). test.sh [-j JOBS]: JOBS compile jobs and tests at once (default: the machine's cores).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVALET_BUILD_DIR:-$here/build}"
jobs="$(nproc)"
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    -j*) jobs="${1#-j}"; shift ;;
    *) echo "test.sh: unknown option $1 (use -j JOBS)" >&2; exit 2 ;;
  esac
done
bash "$here/scripts/build.sh" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300
