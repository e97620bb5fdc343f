#!/bin/sh
# The month's supplier advance listings, named by date: the analytic and the
# synthetic PDF and the CSV of the analytic rows, from the first of the month
# to today, in DIR (default /var/lib/vorta-adiantamentos).
#   vorta-adiantamentos-mensal.sh [DIR]
# Reads the connection from VORTA_DB_SETTINGS (see vorta-adiantamentos.ini);
# extra runner options (for example --empresa 0) come from VORTA_OPCOES.
set -eu
dir=${1:-/var/lib/vorta-adiantamentos}
runner=${VORTA_REPORT_CLI:-vorta_report_cli}
hoje=$(date +%d/%m/%Y)
inicio=$(date +01/%m/%Y)
data=$(date +%Y-%m-%d)
mkdir -p "$dir"
# shellcheck disable=SC2086
"$runner" ${VORTA_OPCOES:-} --data-inicial "$inicio" --data-final "$hoje" --analitico \
    -o "$dir/adiantamentos-analitico-$data.pdf"
# shellcheck disable=SC2086
"$runner" ${VORTA_OPCOES:-} --data-inicial "$inicio" --data-final "$hoje" --sintetico \
    -o "$dir/adiantamentos-sintetico-$data.pdf"
# shellcheck disable=SC2086
"$runner" ${VORTA_OPCOES:-} --data-inicial "$inicio" --data-final "$hoje" --analitico \
    -o "$dir/adiantamentos-$data.csv"
