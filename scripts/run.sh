#!/usr/bin/env bash
# Builds the programs Corvalet starts (not the tests: scripts/test.sh builds those) and starts it.
#   run.sh [-j JOBS] [program arguments]
# -j sets how many compile jobs run at once (default: the machine's cores). On a first start the
# bundled example wells are the source folder. Where there is no display the desktop program
# cannot start; the script says so and shows the program's main job instead, unattended from the
# command line: the two logging runs of one example well spliced into a new LAS file, with the
# checker's verdict on it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVALET_BUILD_DIR:-$here/build}"
jobs="$(nproc)"
case "${1:-}" in
  -j) jobs="$2"; shift 2 ;;
  -j*) jobs="${1#-j}"; shift ;;
esac

missing=""
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  case "${QT_QPA_PLATFORM:-}" in
    "") missing="DISPLAY and WAYLAND_DISPLAY are not set" ;;
    xcb*) missing="DISPLAY is not set" ;;
    wayland*) missing="WAYLAND_DISPLAY is not set" ;;
  esac
fi

if [ -n "$missing" ]; then
  # Said before the build, so nobody waits for a window that cannot come.
  echo "corvalet: there is no display ($missing), so the desktop program cannot start here" \
    "(start it on a desktop, or with QT_QPA_PLATFORM=offscreen to try it without a screen)." \
    "Running its main job unattended from the command line instead." >&2
fi

bash "$here/scripts/build.sh" -j "$jobs" --target corvalet --target corvalet-check --target corvalet-logview
export CORVALET_DATA="${CORVALET_DATA:-$here/data}"
export CORVALET_EXAMPLES="${CORVALET_EXAMPLES:-$here/examples}"

if [ -z "$missing" ]; then
  exec "$build/gui/corvalet" "$@"
fi

# Two logging runs of one well (the same UWI), the first shallower at a coarser step, overlapping
# from 720 m to 742.5 m: spliced into one log of the well.
upper="$CORVALET_EXAMPLES/aspen-lake-4-22-run1.las"
lower="$CORVALET_EXAMPLES/aspen-lake-4-22-run2.las"
folder="${CORVALET_RUN_OUTPUT:-$build/run-output}"
mkdir -p "$folder"
new="$folder/aspen-lake-4-22-spliced.las"
echo "Splicing $(basename "$upper") and $(basename "$lower") into a new LAS file in $folder:"
echo "  corvalet File1=$upper File2=$lower Output=$new Dowhat=splice"
"$build/gui/corvalet" File1="$upper" File2="$lower" Output="$new" Dowhat=splice
echo "New LAS file: $new"

result="$folder/aspen-lake-4-22-spliced.check.txt"
set +e
"$build/gui/corvalet-check" "$new" "$result" /W
verdict=$?
set -e
case "$verdict" in
  0) echo "corvalet-check: no problems found (full result: $result)" ;;
  1) echo "corvalet-check: problems found (full result: $result):" && grep -E '^(Error|Failed):' "$result" ;;
  *) echo "corvalet-check could not check the file (status $verdict)" && exit "$verdict" ;;
esac
echo "Run it yourself: $build/gui/corvalet --help"
