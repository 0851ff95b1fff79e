#!/usr/bin/env bash
# The real launcher in an 80x25 pty, each figure the median of 5 runs, over
# generated catalogues of 1,000,000 and 10,000,000 lines of each shape in
# SHAPES (default "real"; see generate_catalogue): from the key that ends
# the start-up wait to the first page, and to the whole list (Ctrl+PgDn
# shows the last title) on two cores and on all, against sort -u of the
# title column on the same two cores; the resident memory with the whole
# list and its peak against the floor (the distinct titles' bytes and 4
# bytes each), both as the launcher's growth over what it holds with a
# one-title catalogue (its code, heap and terminal, which the floor leaves
# out); the bytes of one Down; how soon a lone ESC closes the menu. Then a
# launch (Enter, /bin/true, the list drawn again) against a bare posix_spawn
# and waitpid of /bin/true in the same kind of pty.
# Usage: [SHAPES="real distinct prefix8 prefix16 long"] bench/launcher/run.sh BUILD_DIR [LINES...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../figures.sh"
build=$(cd "${1:?usage: run.sh BUILD_DIR [LINES...]}" && pwd)
shift
figures=$build/bench/launcher/launcher_figures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "cores: $(nproc)"

# The launcher's own resident memory and peak, with a one-title catalogue.
mkdir base
printf 'G0000000   Only Title\r\n' > base/catalogue.txt
write_config "$work/base"
base_rss=() base_peak=()
for _ in 1 2 3 4 5; do
  read -r _ _ _ r k _ < <("$figures" browse "$build/launcher" "$work/base" "Only Title" "Only Title")
  base_rss+=("$r") base_peak+=("$k")
done
base_rss=$(median "${base_rss[@]}") base_peak=$(median "${base_peak[@]}")
echo "one-title launcher: resident ${base_rss} KiB, peak ${base_peak} KiB"

sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1000000 10000000)

for shape in ${SHAPES:-real}; do
for lines in "${sizes[@]}"; do
  make_catalogue "$build" "$lines" "$shape"
  # The distinct titles, sorted once for the titles looked for and the floor.
  LC_ALL=C sort -u --parallel=1 titles.txt | tr -d '\r' > sorted.txt
  # The right column shows 37 bytes of a title.
  page_title=$(sed -n 42p sorted.txt | cut -c1-37)
  last_title=$(tail -1 sorted.txt | cut -c1-37)

  floor=$(awk '{ bytes += length($0) } END { printf "%.0f\n", bytes + 4 * NR }' sorted.txt)

  page=() page2=() down=() full=() full2=() rss=() peak=() esc=() sort=()
  for _ in 1 2 3 4 5; do
    read -r p d f r k e < <("$figures" browse "$build/launcher" "$work" "$page_title" "$last_title")
    page+=("$p") down+=("$d") full+=("$f") rss+=("$r") peak+=("$k") esc+=("$e")
    read -r p _ f _ _ _ < <(taskset -c 0,1 "$figures" browse "$build/launcher" "$work" \
                              "$page_title" "$last_title")
    page2+=("$p") full2+=("$f")
    # On the same two cores, right after the launcher's run on them.
    sort+=("$(elapsed taskset -c 0,1 env LC_ALL=C sort -u --parallel=1 titles.txt)")
  done
  page=$(median "${page[@]}") page2=$(median "${page2[@]}")
  down=$(median "${down[@]}") full=$(median "${full[@]}")
  full2=$(median "${full2[@]}") rss=$(median "${rss[@]}") peak=$(median "${peak[@]}")
  esc=$(median "${esc[@]}") sort=$(median "${sort[@]}")

  echo "catalogue: $shape, $lines lines, $size bytes; sort -u ${sort} us; floor $floor bytes"
  r=$(ratio "$page" "$sort")
  echo "  key to first page, all cores ${page} us: ratio $r"
  r=$(ratio "$page2" "$sort")
  echo "  key to first page, two cores ${page2} us: ratio $r (limit 0.05) $(verdict "$r" 0.05)"
  limit=$([ "$lines" -ge 10000000 ] && echo 0.15 || echo 0.2)
  r=$(ratio "$full2" "$sort")
  echo "  key to the whole list, two cores ${full2} us: ratio $r (limit $limit) $(verdict "$r" "$limit")"
  echo "  key to the whole list, all cores ${full} us: ratio $(ratio "$full" "$sort")"
  r=$(ratio "$(((rss - base_rss) * 1024))" "$floor")
  echo "  resident memory with the whole list ${rss} KiB, $((rss - base_rss)) KiB over one title:" \
       "$r of the floor (limit 1.15) $(verdict "$r" 1.15)"
  r=$(ratio "$(((peak - base_peak) * 1024))" "$floor")
  echo "  peak memory ${peak} KiB, $((peak - base_peak)) KiB over one title:" \
       "$r of the floor (limit 1.6) $(verdict "$r" 1.6)"
  r=$(ratio "$down" 110)
  echo "  one Down inside the page ${down} bytes (limit 110) $(verdict "$r" 1)"
  r=$(ratio "$esc" 60000)
  echo "  lone ESC to the menu closing ${esc} us (limit 60000) $(verdict "$r" 1)"
done
done

# A launch over a catalogue of one page of distinct titles, so that Enter
# runs one child, against the bare spawn of the same command: /bin/true
# with the launch name as its argument (with an argument it reads the
# locale, which costs as much again as the spawn).
for i in $(seq 0 41); do printf 'G%07d   Title %02d\r\n' "$i" "$i"; done > catalogue.txt
launch=() bare=()
for _ in 1 2 3 4 5; do
  launch+=("$("$figures" launch "$build/launcher" "$work" 21)")
  bare+=("$("$figures" bare "$build/bench/launcher/bare_spawn" 21 /bin/true G0000000)")
done
launch=$(median "${launch[@]}") bare=$(median "${bare[@]}")
r=$(ratio "$launch" "$bare")
echo "launch (Enter, /bin/true, list again) ${launch} us vs posix_spawn+waitpid ${bare} us: ratio $r (limit 1.5) $(verdict "$r" 1.5)"
