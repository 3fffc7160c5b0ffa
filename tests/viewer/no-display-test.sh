#!/usr/bin/env bash
# corvalet-logview started where no display can be reached (no DISPLAY, no WAYLAND_DISPLAY, no Qt
# platform named): it ends with status 1 and says so in one line on standard error, naming itself
# and how to run it, instead of the toolkit's own abort.
#   no-display-test.sh <corvalet-logview executable> <a LAS file>
set -u
exe="$1"
file="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "$exe" "$file" \
  >"$work/stdout" 2>"$work/stderr"
status=$?
failed=0
bad() { failed=1; echo "FAILED: $1"; }
[ "$status" -eq 1 ] || bad "exit status $status, not 1"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || bad "standard error is not one line: $(cat "$work/stderr")"
grep -q '^corvalet-logview: the log viewer needs a display' "$work/stderr" ||
  bad "the line does not say what is missing: $(cat "$work/stderr")"
grep -q 'QT_QPA_PLATFORM=offscreen' "$work/stderr" || bad "the line does not say how to run it"
grep -q 'qt\.qpa\.\|Aborted\|could not connect to display' "$work/stderr" && bad "the toolkit's own text: $(cat "$work/stderr")"
[ -s "$work/stdout" ] && bad "standard output is not empty: $(cat "$work/stdout")"
[ "$failed" -eq 0 ] && echo "ok: one line without a display"
exit "$failed"
