#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ (or $CORVALET_FUZZ_DIR) and runs each target for a while on a corpus seeded from
# the test fixtures and the example wells. Not part of the default build or test run.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]      default: 60 s, every target, one after another
#
# CORVALET_FUZZ_JOBS=N runs N targets at a time (default 1). A target that finds a crash, a hang
# (> 10 s for one input), a sanitizer report or a broken invariant stops, leaves the input as
# build-fuzz/findings/<target>/crash-* (or timeout-*, oom-*) and makes the script fail. The corpus
# each target grows is kept in build-fuzz/corpus/<target>/, so a later run goes on from it; the log
# of each run is build-fuzz/logs/<target>.log.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVALET_FUZZ_DIR:-$here/build-fuzz}"
seconds="${1:-60}"
shift || true
jobs="${CORVALET_FUZZ_JOBS:-1}"

bash "$here/scripts/setup.sh"
need=()
for p in clang libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then need+=("$p"); fi
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${need[@]}"
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCORVALET_BUILD_FUZZ=ON -DCORVALET_BUILD_GUI=OFF -DCORVALET_BUILD_TESTS=OFF ${CORVALET_CMAKE_ARGS:-}
cmake --build "$build" --parallel "${CORVALET_FUZZ_BUILD_JOBS:-$(nproc)}"

all=(LineReader HeaderLines FileAnalysis SectionReaders SampleReader AsciiImport FilterFile Inclinometry
  PlatformExport Checker)
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${all[@]}"); fi

# Every small fixture and example is a seed of every target: each reader meets the others' files.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"
find "$here/tests/fixtures" "$here/examples" -type f -size -64k -print0 |
  while IFS= read -r -d '' f; do cp "$f" "$seeds/$(echo "${f#"$here"/}" | tr '/' '_')"; done

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local t="$1"
  local corpus="$build/corpus/$t" findings="$build/findings/$t" log="$build/logs/$t.log"
  mkdir -p "$corpus" "$findings" "$build/logs"
  local status=0
  # -timeout: one input may take 10 s at most; -rss_limit_mb: a reader that asks for more memory
  # than that for a file of a few kB is a finding too.
  "$build/fuzz/fuzz_$t" "$corpus" "$seeds" -dict="$here/fuzz/las.dict" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
  local runs cov ft
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
  if [ "$status" -eq 0 ]; then
    echo "$t: ${seconds} s, ${runs} runs, cov ${cov}, ft ${ft}, no findings"
  else
    echo "$t: FINDING (exit $status) after ${runs} runs; see $log and $findings/"
  fi
  echo "$status" >"$build/logs/$t.status"
}

for t in "${targets[@]}"; do
  rm -f "$build/logs/$t.status"
  run_one "$t" &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait
failed=0
for t in "${targets[@]}"; do
  if [ "$(cat "$build/logs/$t.status" 2>/dev/null || echo 1)" != 0 ]; then failed=1; fi
done
exit "$failed"
