#!/usr/bin/env bash
# The demo listings made by the command-line runner from the demo database:
# the analytic and the synthetic PDF and the analytic rows as CSV, every
# company, settled advances too, in DIR (default build/demo-listings). Prints
# each file's path. Expects the build and the demo database (scripts/run.sh
# makes both).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$ROOT/build/demo-listings}
runner="$ROOT/build/default/bin/vorta_report_cli"
export VORTA_DB_SETTINGS="$ROOT/build/pg/credentials.ini"
export VORTA_DB_NAME=vorta_demo
mkdir -p "$dir"
filtros=(--empresa 0 --data-inicial 01/01/2000 --data-final "$(date +%d/%m/%Y)" --compensados)
"$runner" "${filtros[@]}" --analitico -o "$dir/adiantamentos-analitico.pdf"
"$runner" "${filtros[@]}" --sintetico -o "$dir/adiantamentos-sintetico.pdf"
"$runner" "${filtros[@]}" --analitico -o "$dir/adiantamentos-analitico.csv"
for f in adiantamentos-analitico.pdf adiantamentos-sintetico.pdf adiantamentos-analitico.csv; do
  echo "  $dir/$f"
done
