#!/usr/bin/env bash
# fuzz.sh MINUTES: a longer libFuzzer campaign of the settings loader.
# Builds the fuzz preset when needed, runs the target for MINUTES minutes with
# the dictionary and the committed corpus (only read; new inputs go to
# build/fuzz-campaign/corpus, failures to build/fuzz-campaign/findings), and
# ends with inputs per second, coverage and findings. Exit code: libFuzzer's.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-}
if ! [[ $minutes =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 MINUTES" >&2
  exit 64
fi

[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

out=build/fuzz-campaign
mkdir -p "$out/corpus" "$out/findings"
log="$out/run-$(date +%Y%m%d-%H%M%S).log"
echo "== fuzzing for $minutes min; libFuzzer output in $log"

rc=0
build/fuzz/settings_fuzz -max_total_time=$((minutes * 60)) -rss_limit_mb=2048 -print_final_stats=1 \
  -dict=tests/fuzz/settings.dict -artifact_prefix="$out/findings/" \
  "$out/corpus" tests/fuzz/corpus >"$log" 2>&1 || rc=$?

# The last status line carries the coverage; the final stats the totals.
status=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$status")
ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$status")
corpus=$(sed -n 's/.* corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<<"$status")
findings=$(find "$out/findings" -type f -newer "$log" 2>/dev/null | wc -l)
[ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$status")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
if [ -n "$secs" ] && [ "$secs" -gt 0 ] && [ -n "$runs" ]; then rate=$((runs / secs)); fi

echo "inputs:        ${runs:-?}"
echo "inputs/s:      ${rate:-?}"
echo "coverage:      cov ${cov:-?}, ft ${ft:-?}, corpus ${corpus:-?}"
echo "findings:      $findings (in $out/findings)"
if [ "$rc" -ne 0 ]; then
  echo "libFuzzer stopped with code $rc:" >&2
  grep -E 'ERROR|settings fuzz:|Test unit written' "$log" | head -n 20 >&2 || true
fi
exit $rc
