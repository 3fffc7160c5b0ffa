#!/usr/bin/env bash
# Builds every benchmark in Release into build-bench/ and runs them one after the other on
# generated files, then prints one table: workload, best time, its limit, the same run's floor
# and the peak memory of the benchmark program that measured it, or, for a row that times a
# process of its own, that process's peak memory with its limit.
#   bash bench/run-all.sh [folder for the generated files (default: the system temp folder)]
# The generated inputs (a few hundred MB) are kept in the folder for the next run. Run it on a
# quiet machine: every figure is a wall-clock time.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${1:-${TMPDIR:-/tmp}}"
build="${CORVALET_BENCH_BUILD_DIR:-$here/build-bench}"
mkdir -p "$data"

bash "$here/scripts/setup.sh"
if [ ! -x /usr/bin/time ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq time
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVALET_BUILD_BENCH=ON \
  -DCORVALET_BUILD_TESTS=OFF -DCORVALET_BUILD_GUI=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
benches=(ScanBench ReaderBench CombineBench FunctionBench EditorLoadBench AsciiBench ListingBench
  CheckerBench CertifyBench CommandLineBench ViewerBench)
for b in "${benches[@]}"; do
  echo "=== $b"
  rows="$work/$b.rows"
  : >"$rows"
  if ! CORVALET_BENCH_TABLE="$rows" QT_QPA_PLATFORM=offscreen \
    /usr/bin/time -f "%M" -o "$work/$b.rss" "$build/bench/$b" "$data"; then
    echo "$b: FAILED" >&2
    status=1
  fi
done

echo
echo "| workload | time (ms) | limit (ms) | floor (ms) | peak memory (MB) | memory limit (MB) | within limit |"
echo "| --- | ---: | ---: | ---: | ---: | ---: | --- |"
for b in "${benches[@]}"; do
  rss_kb="$(tail -n 1 "$work/$b.rss" 2>/dev/null || echo 0)"
  awk -F '\t' -v rss="$rss_kb" '{
    peak = ($5 == "") ? sprintf("%.0f", rss / 1024) : sprintf("%.0f", $5)
    memlimit = ($6 == "") ? "" : sprintf("%.0f", $6)
    verdict = ($3 == "") ? "" : (($2 + 0 <= $3 + 0) ? "yes" : "NO")
    if ($6 != "" && $5 + 0 > $6 + 0)
      verdict = "NO"
    printf "| %s | %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, peak, memlimit, verdict
  }' "$work/$b.rows"
  if awk -F '\t' '($3 != "" && $2 + 0 > $3 + 0) || ($6 != "" && $5 + 0 > $6 + 0) { bad = 1 } END { exit !bad }' \
    "$work/$b.rows"; then
    status=1
  fi
done
exit $status
