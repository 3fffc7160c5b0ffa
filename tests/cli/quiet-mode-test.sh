#!/usr/bin/env bash
# Every question and message of the command-line road, met with no display (no DISPLAY, no
# WAYLAND_DISPLAY, no Qt platform named) and no standard input: each case runs once with standard
# input closed and once with it at /dev/null, and must end within its time limit with its exit
# status. A message meant for the user reaches standard error; a question takes its quiet answer,
# which each case checks in the file written. Every LAS file written passes the checker without an
# error.
#   quiet-mode-test.sh <corvalet executable> <source tree> <corvalet-check executable>
set -u
exe="$1"
src="$2"
checker="$3"
# shellcheck source=new-file-check.sh
. "$src/tests/cli/new-file-check.sh"
limit="${CORVALET_QUIET_LIMIT:-20}" # seconds one run may take (a sanitizer build is slow)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
in="$work/in"
out="$work/out"
mkdir -p "$in" "$out" "$work/config" "$work/home" "$work/nodata"
cp "$src"/examples/*.las "$in/"
cp "$src/tests/fixtures/engine/irregular.las" "$in/"
for f in not-numbers.las metre-well.las nan-step.las filter-feet-shallow.fil filter-curve-only.fil; do
  cp "$src/tests/fixtures/engine/$f" "$in/"
done
mkdir -p "$in/a-folder.las"
well="$in/redwater-6-14.las"

# Inputs the load refuses or treats on its own.
printf 'These are field notes, not a log.\r\nDepth 1000 ft: shale.\r\n' >"$in/notes.las"
: >"$in/empty.las"
printf '~V\r\n VERS. 2.0 :\r\n\000\001\002\003binary\000\r\n' >"$in/binary.las"
sed '/^~A/,$d' "$well" >"$in/no-data.las"
# A data line with too few values, within the lines the analysis reads.
awk '/^~A/ {print; getline; print; print " 1250.2500 61.0\r"; next} {print}' "$well" >"$in/broken.las"
# Bare line feeds: a quiet run loads the file as it is and never rewrites it.
tr -d '\r' <"$well" >"$in/unix.las"
# The platform export's defect: the ~Curve title, XWELL and YWELL on one line.
sed 's/^~CURVE INFORMATION.*$/~Curve XWELL.M 0.0 : X YWELL.M 0.0 : Y\r/' "$well" >"$in/export-defect.las"
# A value too wide for the data width of the filter below.
awk 'BEGIN {n = 0} /^~A/ {print; inA = 1; next} inA && n == 0 {sub(/ 61\.0902/, " 123456789.0"); n = 1} {print}' \
  "$well" >"$in/wide-value.las"
# A neutron log without NULL and with an unusual depth unit (its index curve's too), and a filter
# that takes the count rates of its porosity from it.
sed -e '/^ NULL\./d' -e 's/^ \(STRT\|STOP\|STEP\|DEPT\)\.FT/ \1.UNITS/' "$src/tests/fixtures/countrate/neutron.las" \
  >"$in/neutron.las"
(cd "$in" && sha256sum -- * >"$work/inputs.sha256")

# filter NAME WRAP STEP FMT [extra ~W lines]: a filter of one gamma-ray curve.
filter() {
  local name="$1" wrap="$2" step="$3" fmt="$4" extra="${5:-}"
  {
    printf '~Version Information\r\n VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\r\n'
    printf ' WRAP.   %s : LINES PER DEPTH STEP\r\n~Well Information\r\n' "$wrap"
    [ -n "$step" ] && printf ' STEP.M  %s : STEP\r\n' "$step"
    printf ' NULL.   -999.25 : NULL VALUE\r\n FMT_FILTER.  %s : DATA WIDTH AND DECIMALS\r\n' "$fmt"
    [ -n "$extra" ] && printf '%s\r\n' "$extra"
    printf '~Curve Information\r\n GR  .GAPI  : GAMMA RAY | GR SGR\r\n'
  } >"$in/$name.fil"
}
filter decimals NO 0.125 10.1
filter narrow NO 0.5 4.2
filter wrap YES 0.5 10.4
filter fit NO 0.25 10.4
filter huge NO 0.00001 10.4 ' STRT.M  0 : START\r\n STOP.M  1000000000 : STOP'
printf '~Version Information\r\n VERS.   2.0 :\r\n~Well Information\r\n STEP.M  abc : STEP\r\n' >"$in/bad.fil"
# Its STEP has no unit, so the rate is in the input's own index unit: an index in a unit the
# program does not know is never converted to feet or metres.
{
  printf '~Version Information\r\n VERS.   2.0 :\r\n WRAP.   NO :\r\n~Well Information\r\n STEP.  0.5 : STEP\r\n'
  printf '~Curve Information\r\n NPHI.V/V : NEUTRON POROSITY | FUN=NEUT,NEUTCR2PORO,From_Log,From_Log,0.40,0.02\r\n'
} >"$in/neutron.fil"
(cd "$in" && sha256sum -- *.fil >>"$work/inputs.sha256")

passed=0
failed=0
ok() { passed=$((passed + 1)); echo "ok: $1"; }
bad() { failed=$((failed + 1)); echo "FAILED: $1"; }

# run <stdin: closed|null> <data folder> <per-user folder> <arguments...>: the program without a
# display, with the settings of the test; its status in $status, its messages in $work/stderr.
run() {
  local how="$1" data="$2" home="$3"
  shift 3
  local start end
  start=$(date +%s%N)
  if [ "$how" = closed ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$work/config" \
      CORVALET_HOME="$home" CORVALET_DATA="$data" timeout -s KILL "$limit" "$exe" "$@" \
      >"$work/stdout" 2>"$work/stderr" <&-
  else
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$work/config" \
      CORVALET_HOME="$home" CORVALET_DATA="$data" timeout -s KILL "$limit" "$exe" "$@" \
      >"$work/stdout" 2>"$work/stderr" </dev/null
  fi
  status=$?
  end=$(date +%s%N)
  elapsed_ms=$(((end - start) / 1000000))
}

# expect <name> <status> <stderr fragment or -> <check of the new file or -> <arguments...>
# The check is a fixed string the new file must hold ("!" before it: must not hold; "none": no
# new file may be there).
expect() {
  local name="$1" want="$2" fragment="$3" check="$4"
  shift 4
  local how
  for how in closed null; do
    rm -f "$out"/*
    local home="$work/home"
    if [ -n "${fresh_home:-}" ]; then
      home="$work/fresh"
      rm -rf "$home" && mkdir "$home"
    fi
    run "$how" "${data:-$src/data}" "$home" "$@"
    local label="$name (stdin $how, ${elapsed_ms} ms)"
    if [ "$status" -eq 137 ]; then
      bad "$label: still running after $limit s"
      continue
    fi
    if [ "$status" -ne "$want" ]; then
      bad "$label: exit status $status, expected $want: $(cat "$work/stderr")"
      continue
    fi
    # What the user reads says what went wrong in words: no routine's name, no error number.
    if grep -qE -- 'doitmastnew|processMMM|doCommandMode|#=|error=|error trap' "$work/stderr"; then
      bad "$label: it named a routine or an error number: $(cat "$work/stderr")"
      continue
    fi
    if [ "$fragment" != "-" ] && ! grep -qF -- "$fragment" "$work/stderr" "$work/stdout"; then
      bad "$label: no \"$fragment\" in what it said: $(cat "$work/stderr")"
      continue
    fi
    if [ "$check" = none ]; then
      if [ -n "$(ls -A "$out")" ]; then
        bad "$label: it left $(ls -A "$out")"
        continue
      fi
    elif [ "$check" != "-" ]; then
      local file="$out/new.las"
      if [ "${check:0:1}" = "!" ]; then
        if grep -qF -- "${check:1}" "$file"; then
          bad "$label: the new file holds \"${check:1}\""
          continue
        fi
      elif ! grep -qF -- "$check" "$file" 2>/dev/null; then
        bad "$label: the new file lacks \"$check\""
        continue
      fi
    fi
    if [ -e "$out/new.las" ]; then
      local errors
      if ! errors="$(las_errors "$checker" "$out/new.las" "$work")"; then
        bad "$label: the checker finds errors in the new file: $errors"
        continue
      fi
    fi
    ok "$label"
  done
}

new="Output=$out/new.las"
# The command line itself.
expect "help" 0 "Usage: corvalet" none --help
expect "no arguments: the desktop program without a display" 1 "needs a display" none
expect "no output named" 2 "No New File" none File1="$well" Dowhat=merge
expect "output folder missing" 2 "Output Folder Missing" none File1="$well" Output="$out/absent/new.las"
expect "input missing" 2 "Input File Missing" none File1="$in/absent.las" "$new"
expect "no input named" 2 "No Input File" none "$new" Dowhat=merge
expect "filter missing" 2 "Filter File Missing" none File1="$well" Filter="$in/absent.fil" "$new" Dowhat=merge
expect "unknown argument" 2 "Unknown Argument" none File1="$well" Ouptut="$out/new.las"
expect "output naming an input" 2 "Duplicate File Name!" none File1="$well" Output="$well" Dowhat=merge
expect "a folder as an input" 2 "Input Is a Folder: File1= names the folder" none File1="$in/a-folder.las" "$new"

# Loading the inputs.
expect "input that is not LAS" 1 "File Not Loaded" none File1="$in/notes.las" "$new"
expect "empty input" 1 "was not loaded" none File1="$in/empty.las" "$new"
expect "binary input" 1 "was not loaded" none File1="$in/binary.las" "$new"
expect "input without data" 1 "was not loaded" none File1="$in/no-data.las" "$new"
expect "input with a broken data line" 1 "could not be read" none File1="$in/broken.las" "$new"
expect "input with bare line feeds: loaded as it is" 0 - "~A" File1="$in/unix.las" "$new" Dowhat=merge
expect "the export repair offered: declined" 0 - "~A" File1="$in/export-defect.las" "$new" Dowhat=merge
expect "a filter with a fault" 1 "The filter was not applied" none File1="$well" Filter="$in/bad.fil" "$new" \
  Dowhat=merge

# The run's questions, each answered as quiet mode answers it.
expect "too few decimals for the step: raised" 0 - " 1250.125 " File1="$well" Filter="$in/decimals.fil" "$new" \
  Dowhat=merge
expect "data width too narrow: widened" 0 - " 1250.00 " File1="$well" Filter="$in/narrow.fil" "$new" Dowhat=merge
expect "wrapping a narrow file: kept" 0 - "MULTIPLE LINES PER DEPTH STEP" File1="$well" Filter="$in/wrap.fil" \
  "$new" Dowhat=merge
expect "an input without a step and no step given" 1 "Invalid STEP Value" none File1="$in/irregular.las" "$new" \
  Dowhat=merge
expect "an input without a step: how to give one" 1 "On the command line the step comes from a filter" none \
  File1="$in/irregular.las" "$new" Dowhat=merge
expect "a step that is no number: named with its line" 1 'The STEP of nan-step.las on line 7 is "NaN"' none \
  File1="$in/nan-step.las" "$new" Dowhat=merge
expect "samples that are no numbers: written as NULL and told" 0 \
  'Check the New File: 10 samples of not-numbers.las are not numbers' " 1001.00000    -999.2500" \
  File1="$in/not-numbers.las" "$new" Dowhat=merge
expect "no step of the input on the new rows: not written" 1 "Not one depth step of metre-well.las" none \
  File1="$in/metre-well.las" Filter="$in/filter-feet-shallow.fil" "$new" Dowhat=merge
expect "a filter of a ~Curve section alone: a whole LAS file" 0 - "~W" File1="$in/metre-well.las" \
  Filter="$in/filter-curve-only.fil" "$new" Dowhat=merge
expect "gaps of an irregular input: left as they are" 0 - "-999.25" File1="$in/irregular.las" \
  Filter="$in/fit.fil" "$new" Dowhat=merge
expect "a value wider than the data width: its column widens and nothing is told" 0 - " 123456789.0" \
  File1="$in/wide-value.las" Filter="$in/fit.fil" "$new" Dowhat=merge
expect "a depth range too long for a new file" 1 "was not written" none File1="$well" Filter="$in/huge.fil" \
  "$new" Dowhat=merge
expect "count rates from an input without NULL: told" 0 "Null Value Absent!" "~A" File1="$in/neutron.las" \
  Filter="$in/neutron.fil" "$new" Dowhat=merge
expect "count rates from an input of unusual depth unit: told" 0 "Unusual Depth Units" "~A" \
  File1="$in/neutron.las" Filter="$in/neutron.fil" "$new" Dowhat=merge
expect "a splice of two wells" 0 - "~A" File1="$in/bonnie-11-30-wrapped.las" File2="$well" "$new" Dowhat=splice

# Start-up without its parameter file.
data="$work/nodata" fresh_home=1 expect "no parameter file in the data folder" 0 "PARA.INI File Missing!" "~A" \
  File1="$well" "$new"

if (cd "$in" && sha256sum --quiet -c "$work/inputs.sha256"); then ok "every input byte-identical"; else
  bad "an input changed"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
