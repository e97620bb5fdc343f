#!/usr/bin/env bash
# The report on a hot standby: on a fresh database, once the standby has
# replayed it, the runner writes there the same analytic and synthetic CSV
# and the same analytic PDF text as on the cluster, silently; the host and
# the plug-in start on the standby, say that they write nothing, and the
# standby logs no error (a write refused or a snapshot not exported).
# Usage: standby_listings.sh RUNNER HOST
set -euo pipefail
runner=$1 host=$2
pgsh=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/pg.sh
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
setting() { bash "$pgsh" "$1" | sed -n "s/^$2=//p"; }

credentials=$(setting env VORTA_PGCREDENTIALS)
# Another run of this test would stop the standby under this one.
exec 9>>"$(dirname "$credentials")/standby-test.lock"
flock 9

work=$(mktemp -d)
db=t_standby_$(od -An -N5 -tx1 /dev/urandom | tr -d ' \n')
trap 'bash "$pgsh" standby-stop || true; bash "$pgsh" dropdb "$db" >/dev/null || true; rm -rf "$work"' EXIT

bash "$pgsh" standby
bash "$pgsh" createdb "$db" >/dev/null
bash "$pgsh" standby-wait 120
primary_port=$(setting env VORTA_PGPORT)
standby_port=$(setting standby-env VORTA_PGPORT)
standby_log=$(dirname "$(setting standby-env VORTA_PGDATA)")/server.log
log_start=$(( $(wc -l <"$standby_log") + 1 ))

export VORTA_DB_SETTINGS=$credentials VORTA_DB_NAME=$db
unset VORTA_EMPRESA
filters=(--empresa 0 --data-inicial 01/01/2026 --data-final 31/12/2026 --data-base 31/12/2026
         --pendentes --compensados)

# run SERVER FILE OPTIONS...
run() {
  local server=$1 file=$2 port rc=0
  shift 2
  port=${server}_port
  VORTA_DB_PORT=${!port} "$runner" "${filters[@]}" "$@" -o "$work/$server-$file" \
    2>"$work/$server-$file.err" || rc=$?
  [ "$rc" -eq 0 ] || fail "$server $file: exit $rc: $(cat "$work/$server-$file.err")"
  [ ! -s "$work/$server-$file.err" ] || fail "$server $file: the runner said: $(cat "$work/$server-$file.err")"
}

for server in primary standby; do
  run "$server" analytic.csv --analitico
  run "$server" synthetic.csv --sintetico
  run "$server" analytic.pdf --analitico
  # The print time may differ by a minute between the two runs.
  pdftotext -layout "$work/$server-analytic.pdf" - \
    | sed -E 's#Emissão: [0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}#Emissão: -#' >"$work/$server-analytic.txt"
done
for file in analytic.csv synthetic.csv analytic.txt; do
  [ "$(wc -l <"$work/primary-$file")" -gt 2 ] || fail "primary $file: no rows"
  cmp "$work/primary-$file" "$work/standby-$file" || fail "$file differs between the cluster and the standby"
done
grep -q TOTAL "$work/standby-analytic.txt" || fail "the standby's PDF has no TOTAL line"

rc=0
VORTA_DB_PORT=$standby_port timeout 60 "$host" --screenshot "$work/window.png" 2>"$work/host.err" || rc=$?
[ "$rc" -eq 0 ] || fail "host on the standby: exit $rc: $(cat "$work/host.err")"
[ -s "$work/window.png" ] || fail "host on the standby: the report window did not open: $(cat "$work/host.err")"
grep -q 'réplica): sessão não registrada' "$work/host.err" || fail "host: no word of the replica"
grep -q 'réplica): parâmetros da sessão não lidos' "$work/host.err" || fail "plug-in: no word of the replica"

errors=$(tail -n +"$log_start" "$standby_log" | grep -E '(ERROR|FATAL|PANIC):' || true)
[ -z "$errors" ] || fail "the standby logged: $errors"
echo "standby listings match the cluster's"
