#!/usr/bin/env bash
# Runs fuzz targets of the fuzz preset, each on one core in the background, for a time limit:
#   fuzz/run.sh [SECONDS] [TARGET ...]     (default 1800 s, every target)
# A target's finds and its grown corpus go under build/fuzz/runs/<target>/ (the seeds in
# fuzz/corpus/<target>/ are only read); the log's last "#N" line gives the executions. A run
# goes on past a find (one fuzzing child at a time, restarted after each), so one known fault
# does not hide the rest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-1800}"
shift || true
bin="$here/build/fuzz/fuzz"
targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in "$here"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
for t in "${targets[@]}"; do
  seeds="$here/fuzz/corpus/${t%_fuzz}"
  out="$here/build/fuzz/runs/$t"
  mkdir -p "$out/corpus" "$out/finds"
  # fuzz/<name>.dict: JSON tokens and the names the inputs use, to get past the parsers sooner.
  extra=()
  [ -f "$here/fuzz/${t%_fuzz}.dict" ] && extra+=("-dict=$here/fuzz/${t%_fuzz}.dict")
  echo "$t: $seconds s, log $out/log.txt"
  (cd "$out" && "$bin/$t" "$out/corpus" "$seeds" -max_total_time="$seconds" -timeout=10 \
      -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -rss_limit_mb=4096 -max_len=16384 -print_final_stats=1 -artifact_prefix="$out/finds/" \
      "${extra[@]}" > "$out/log.txt" 2>&1 &)
done
