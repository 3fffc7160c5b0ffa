#!/usr/bin/env bash
# The built corvalet run from a command line with no display at all: no DISPLAY, no
# WAYLAND_DISPLAY and no Qt platform named. A splice of two example wells and a merge of one well
# through a filter are compared byte for byte with their golden files and end with status 0; an
# output that names an input, a missing input and a file that is not LAS each end non-zero with
# their reason on standard error, and no input changes by a byte. An output that names any file
# of the command line (the filter, an input the action does not read) in any spelling of its path
# ends with status 2 and leaves every file as it was.
#   command-line-test.sh <corvalet executable> <source tree> <corvalet-check> <corvalet-golden>
# The golden files are compared by corvalet-golden, the comparison the C++ tests make: with
# CORVALET_UPDATE_GOLDEN set it writes them instead, to be read by hand, and the test fails.
set -u
exe="$1"
src="$2"
checker="$3"
golden_tool="$4"
# shellcheck source=new-file-check.sh
. "$src/tests/cli/new-file-check.sh"
golden="$src/tests/fixtures/golden"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/out" "$work/config" "$work/home"
cp "$src"/examples/*.las "$work/in/"
cp "$src/tests/fixtures/cmdline/density.fil" "$work/in/"
printf 'These are field notes, not a log.\r\nDepth 1000 ft: shale.\r\n' >"$work/in/notes.las"
(cd "$work/in" && sha256sum -- * >"$work/inputs.sha256")

passed=0
failed=0
ok() { passed=$((passed + 1)); echo "ok: $1"; }
bad() { failed=$((failed + 1)); echo "FAILED: $1"; }

# Settings and the per-user folder of the run are its own, so the user's are never read or changed.
corvalet() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$work/config" \
    CORVALET_HOME="$work/home" CORVALET_DATA="$src/data" "$exe" "$@"
}

# expect_written <name> <golden> <arguments...>
expect_written() {
  local name="$1" gold="$2" out
  shift 2
  out="$work/out/$gold"
  corvalet "$@" Output="$out" >"$work/stdout" 2>"$work/stderr"
  local status=$?
  if [ "$status" -ne 0 ]; then
    bad "$name: exit status $status: $(cat "$work/stderr")"
    return
  fi
  local errors
  if ! errors="$(las_errors "$checker" "$out" "$work")"; then
    bad "$name: the checker finds errors in $out: $errors"
    return
  fi
  local differs
  if differs="$("$golden_tool" "$out" "$golden/$gold" 2>&1)"; then
    ok "$name"
  else
    bad "$name: $differs"
  fi
}

# expect_refused <name> <message fragment> <arguments...>
expect_refused() {
  local name="$1" fragment="$2"
  shift 2
  corvalet "$@" >"$work/stdout" 2>"$work/stderr"
  local status=$?
  if [ "$status" -eq 0 ]; then
    bad "$name: exit status 0"
  elif ! grep -qF -- "$fragment" "$work/stderr"; then
    bad "$name: standard error lacks \"$fragment\": $(cat "$work/stderr")"
  elif ! (cd "$work/in" && sha256sum --quiet -c "$work/inputs.sha256"); then
    bad "$name: an input changed"
  else
    ok "$name (status $status)"
  fi
}

in="$work/in"
expect_written "splice of two example wells" cmdline-splice.las \
  File1="$in/bonnie-11-30-wrapped.las" File2="$in/redwater-6-14.las" Dowhat=splice
expect_written "merge of one well through a filter" cmdline-merge-filter.las \
  File1="$in/redwater-6-14.las" Filter="$in/density.fil" Dowhat=merge

expect_refused "output naming an input" "Duplicate File Name!" \
  File1="$in/bonnie-11-30-wrapped.las" File2="$in/redwater-6-14.las" Output="$in/redwater-6-14.las" Dowhat=splice
expect_refused "missing input" "Input File Missing" \
  File1="$in/absent.las" Output="$work/out/absent.las" Dowhat=merge
expect_refused "input that is not LAS" "File Not Loaded" \
  File1="$in/notes.las" Output="$work/out/notes.las" Dowhat=merge
[ ! -e "$work/out/absent.las" ] && [ ! -e "$work/out/notes.las" ] && ok "no file written for a refused run" ||
  bad "a refused run left a file"

# Every file the command line names is an input, read by the action or not: Output= naming the
# filter or an unused input is refused in every spelling of its path (run from the input folder).
mkdir -p "$in/sub"
ln -s "$in/density.fil" "$in/density-link.fil"
ln -s "$in" "$in/sub/back"
(cd "$in" && sha256sum -- *.las *.fil >"$work/named.sha256")
# expect_named_refused <name> <file in $in> <arguments...>
expect_named_refused() {
  local name="$1" file="$2" spelling status
  shift 2
  for spelling in "$in/$file" "$file" "./$file" "sub/../$file" "/$in/$file" "$in//$file" "sub/back/$file" \
    "../in/$file"; do
    (cd "$in" && corvalet "$@" "Output=$spelling") >"$work/stdout" 2>"$work/stderr"
    status=$?
    if [ "$status" -ne 2 ]; then
      bad "$name as Output=$spelling: exit status $status: $(cat "$work/stderr")"
    elif ! grep -qF "Duplicate File Name!: Input and output files cannot be the same file!" "$work/stderr"; then
      bad "$name as Output=$spelling: standard error says $(cat "$work/stderr")"
    elif ! (cd "$in" && sha256sum --quiet -c "$work/named.sha256") || [ ! -L "$in/density-link.fil" ]; then
      bad "$name as Output=$spelling: a file changed"
    else
      ok "$name as Output=$spelling refused"
    fi
  done
}
expect_named_refused "the filter of Filter" density.fil redwater-6-14.las Filter=density.fil Dowhat=Filter
expect_named_refused "the filter of merge" density.fil File1=redwater-6-14.las Filter=./density.fil Dowhat=merge
expect_named_refused "the filter through a link" density-link.fil redwater-6-14.las Filter=density.fil Dowhat=Filter
expect_named_refused "File2 that Filter leaves out" bonnie-11-30-wrapped.las redwater-6-14.las \
  File2=bonnie-11-30-wrapped.las Filter=density.fil Dowhat=Filter
expect_named_refused "a first argument that File1= overrides" bonnie-11-30-wrapped.las bonnie-11-30-wrapped.las \
  File1=redwater-6-14.las Dowhat=merge
rm -r "$in/sub" "$in/density-link.fil"

if (cd "$work/in" && sha256sum --quiet -c "$work/inputs.sha256"); then ok "every input byte-identical"; else bad "an input changed"; fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
