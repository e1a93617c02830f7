#!/bin/sh
# Days kept when 20 `registro anotar` processes start at once on one register folder,
# over several rounds. Usage: bench/concurrent_register_writers.sh PATH/TO/fondalia-cli [ROUNDS]
set -eu
cli=${1:?usage: $0 PATH/TO/fondalia-cli [ROUNDS]}
rounds=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
total=0
for round in $(seq 1 "$rounds"); do
  dir="$work/round-$round"
  mkdir -p "$dir"
  for day in $(seq -w 1 20); do
    "$cli" registro --dir "$dir" anotar "2026-04-$day" --comida "$day" >/dev/null 2>&1 &
  done
  wait
  kept=$("$cli" registro --dir "$dir" lista --dias 0 | grep -c '"fecha"' || true)
  echo "round $round: $kept of 20 days kept"
  total=$((total + kept))
done
echo "total: $total of $((rounds * 20)) days kept over $rounds rounds"
