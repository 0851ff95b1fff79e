#!/usr/bin/env bash
# Title loading (the whole list) and the launch scan over a generated
# 1,000,000-line catalogue, each the median of 5 runs, against sort -u and
# grep -c -F of the same data; and the load of the same catalogue on
# standard input, kept to two cores, whose CPU time must pass its wall time
# (the build's threads read it at once, as they read a named file).
# Usage: bench/catalogue/run.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/../figures.sh"
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
bin=$build/bench/catalogue
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

make_catalogue "$build"

load=() sort=() scan=() grep=()
for _ in 1 2 3 4 5; do
  load+=("$(elapsed "$bin/bench_load_titles")")
  sort+=("$(elapsed env LC_ALL=C sort -u --parallel=1 titles.txt)")
  scan+=("$(elapsed "$bin/bench_start_game")")
  grep+=("$(elapsed env LC_ALL=C grep -c -F 'No Such Title Anywhere' catalogue.txt)")
done
read -r count peak rss < <("$bin/bench_load_titles")

load=$(median "${load[@]}") sort=$(median "${sort[@]}")
scan=$(median "${scan[@]}") grep=$(median "${grep[@]}")

echo "catalogue: $(wc -l < catalogue.txt) lines, $size bytes, $count distinct titles"
r=$(ratio "$load" "$sort")
echo "LoadTitles ${load} us vs sort -u ${sort} us: ratio $r (limit 0.5) $(verdict "$r" 0.5)"
r=$(ratio "$((peak * 1024))" "$size")
echo "LoadTitles peak memory ${peak} KiB: $r of the file's size (limit 0.9) $(verdict "$r" 0.9)"
r=$(ratio "$((rss * 1024))" "$size")
echo "resident memory with the whole list ${rss} KiB: $r of the file's size (limit 0.5) $(verdict "$r" 0.5)"
r=$(ratio "$scan" "$grep")
echo "StartGame scan ${scan} us vs grep -c -F ${grep} us: ratio $r (limit 3) $(verdict "$r" 3)"

mkdir piped
write_config "$PWD/piped" ""
cpu=() wall=()
for _ in 1 2 3 4 5; do
  read -r u s w < <({ TIMEFORMAT='%3U %3S %3R'; time (cd piped && taskset -c 0,1 "$bin/bench_load_titles" < ../catalogue.txt > /dev/null); } 2>&1)
  cpu+=("$(( 10#${u/./} + 10#${s/./} ))") wall+=("$(( 10#${w/./} ))")
done
cpu=$(median "${cpu[@]}") wall=$(median "${wall[@]}")
r=$(ratio "$cpu" "$wall")
echo "LoadTitles from standard input on 2 cores: CPU ${cpu} ms, wall ${wall} ms: ratio $r (at least 1.2) $(awk -v r="$r" 'BEGIN { print (r >= 1.2 ? "ok" : "ON ONE THREAD") }')"
