# Shared helpers of the benchmark scripts (sourced): the median of five
# figures, a ratio, and the verdict against a limit.
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v limit="$2" 'BEGIN { print (r <= limit ? "ok" : "TOO SLOW OR BIG") }'; }
