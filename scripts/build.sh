#!/usr/bin/env bash
# Configures and builds Corvalet into build/ (or $CORVALET_BUILD_DIR).
#   build.sh [-j JOBS] [--target NAME]... [cmake configure options]
# -j sets how many compile jobs run at once (default: the machine's cores); each --target builds
# only that target (default: everything, the tests included).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVALET_BUILD_DIR:-$here/build}"
jobs="$(nproc)"
targets=()
configure=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    -j*) jobs="${1#-j}"; shift ;;
    --target) targets+=(--target "$2"); shift 2 ;;
    *) configure+=("$1"); shift ;;
  esac
done
bash "$here/scripts/setup.sh"
# CORVALET_CMAKE_ARGS adds configure options (CI turns warnings into errors with it).
# shellcheck disable=SC2086
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CORVALET_CMAKE_ARGS:-} "${configure[@]}"
cmake --build "$build" --parallel "$jobs" "${targets[@]}"
