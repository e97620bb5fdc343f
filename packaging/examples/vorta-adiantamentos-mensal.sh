#!/bin/sh
# A month's supplier advance listings, named by the month: the analytic and
# the synthetic PDF and the CSV of the analytic rows, in DIR (default
# /var/lib/vorta-adiantamentos):
#   adiantamentos-analitico-AAAA-MM.pdf, adiantamentos-sintetico-AAAA-MM.pdf,
#   adiantamentos-AAAA-MM.csv
#   vorta-adiantamentos-mensal.sh [DIR]
# The month is the one before today's (the timer runs on the 1st, and a run
# caught up after the machine was off still lists that month), or
# VORTA_MES=AAAA-MM. Reads the connection from VORTA_DB_SETTINGS (see
# vorta-adiantamentos.ini); extra runner options (for example --empresa=0)
# come from VORTA_OPCOES. Each file appears only when its run succeeded.
set -eu
dir=${1:-/var/lib/vorta-adiantamentos}
runner=${VORTA_REPORT_CLI:-vorta_report_cli}
mes=${VORTA_MES:-$(date -d "$(date +%Y-%m-01) -1 day" +%Y-%m)}
case $mes in
  [0-9][0-9][0-9][0-9]-[0-1][0-9]) ;;
  *) echo "VORTA_MES=\"$mes\" is not AAAA-MM" >&2; exit 2 ;;
esac
inicio=$(date -d "$mes-01" +%d/%m/%Y)
fim=$(date -d "$mes-01 +1 month -1 day" +%d/%m/%Y)
mkdir -p "$dir"
# shellcheck disable=SC2086
"$runner" ${VORTA_OPCOES:-} --data-inicial "$inicio" --data-final "$fim" --analitico \
    -o "$dir/adiantamentos-analitico-$mes.pdf"
# shellcheck disable=SC2086
"$runner" ${VORTA_OPCOES:-} --data-inicial "$inicio" --data-final "$fim" --sintetico \
    -o "$dir/adiantamentos-sintetico-$mes.pdf"
# shellcheck disable=SC2086
"$runner" ${VORTA_OPCOES:-} --data-inicial "$inicio" --data-final "$fim" --analitico \
    -o "$dir/adiantamentos-$mes.csv"
