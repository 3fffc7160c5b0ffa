#!/usr/bin/env bash
# Builds Corvalet with AddressSanitizer and UndefinedBehaviorSanitizer into build-san/ and runs
# the whole test suite under them (the Qt tests offscreen). Any report fails the run; the leak
# suppressions cover only the libraries Qt loads. CORVALET_SANITIZE_JOBS limits the build and test
# parallelism (default: every core); CORVALET_CMAKE_ARGS adds configure options.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVALET_SANITIZE_DIR:-$here/build-san}"
bash "$here/scripts/setup.sh"
jobs="${CORVALET_SANITIZE_JOBS:-$(nproc)}"
# shellcheck disable=SC2086
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVALET_SANITIZE=address,undefined \
  ${CORVALET_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600
