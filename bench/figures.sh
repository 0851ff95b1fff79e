# Shared helpers of the benchmark scripts (sourced): the generated catalogue
# with its config.ini, a command's time, the median of five figures, a ratio,
# and the verdict against a limit.

# Writes DIR/config.ini, which names /bin/true and CATALOGUE (default
# DIR/catalogue.txt; empty: the standard input).
# Usage: write_config DIR [CATALOGUE]
write_config() {
  printf '\r\n\r\n\r\n\r\n/bin/true\r\n\r\n\r\n\r\n\r\n\r\n%s\r\n' "${2-$1/catalogue.txt}" > "$1/config.ini"
}

# Writes catalogue.txt (LINES generated lines, default 1,000,000, of SHAPE,
# default real: see generate_catalogue), titles.txt (its title column) and a
# config.ini that names /bin/true and the catalogue into the current
# directory, and sets size to the catalogue's bytes.
# Usage: make_catalogue BUILD_DIR [LINES [SHAPE]]
make_catalogue() {
  "$1/bench/catalogue/generate_catalogue" "${2:-1000000}" "${3:-real}" > catalogue.txt
  cut -c12- catalogue.txt > titles.txt
  write_config "$PWD"
  size=$(stat -c %s catalogue.txt)
}

# Microseconds a command takes, its output discarded.
elapsed() {
  local start=${EPOCHREALTIME/./}
  "$@" > /dev/null
  echo $(( ${EPOCHREALTIME/./} - start ))
}

median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v limit="$2" 'BEGIN { print (r <= limit ? "ok" : "TOO SLOW OR BIG") }'; }
