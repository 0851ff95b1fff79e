#!/usr/bin/env bash
# The real launcher over a generated 1,000,000-line catalogue in a pty, each
# figure the median of 5 runs: the time from the key that ends the start-up
# wait to the first page of titles against sort -u of the title column, the
# resident memory once the list shows against the file's size, the bytes of
# one Down inside the page, and how soon a lone ESC closes the menu.
# Usage: bench/launcher/run.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../figures.sh"
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# ExecProgram is never run: the driver ends with F10.
make_catalogue "$build"
# The 42nd title ends the first page: the right column shows 37 of its bytes.
last=$(LC_ALL=C sort -u --parallel=1 titles.txt | sed -n 42p | tr -d '\r' | cut -c1-37)

page=() rss=() down=() esc=() sort=()
for _ in 1 2 3 4 5; do
  read -r p r d e < <(python3 "$here/pty_driver.py" "$build/launcher" "$work" "$last")
  page+=("$p") rss+=("$r") down+=("$d") esc+=("$e")
  sort+=("$(elapsed env LC_ALL=C sort -u --parallel=1 titles.txt)")
done
page=$(median "${page[@]}") rss=$(median "${rss[@]}") down=$(median "${down[@]}")
esc=$(median "${esc[@]}") sort=$(median "${sort[@]}")

echo "catalogue: $(wc -l < catalogue.txt) lines, $size bytes"
r=$(ratio "$page" "$sort")
echo "key to first page ${page} us vs sort -u ${sort} us: ratio $r (limit 0.6) $(verdict "$r" 0.6)"
r=$(ratio "$((rss * 1024))" "$size")
echo "resident memory with the list shown ${rss} KiB: $r of the file's size (limit 1) $(verdict "$r" 1)"
r=$(ratio "$down" 110)
echo "one Down inside the page ${down} bytes (limit 110): ratio $r $(verdict "$r" 1)"
r=$(ratio "$esc" 60000)
echo "lone ESC to the menu closing ${esc} us (limit 60000): ratio $r $(verdict "$r" 1)"
