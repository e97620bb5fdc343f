#!/usr/bin/env bash
# Checks the stand-in ERP database on a fresh database made from the template:
# every routine with its edge cases, the DUAL clock, permissions and grants,
# the objects the plug-in's statements name, the demo data, and the generator.
# Prints "N passed, M failed" last; exits non-zero on any failure.
set -uo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
PG="$ROOT/scripts/pg.sh"
DB="erpdb_test_$$"
passed=0
failed=0

pg() { bash "$PG" "$@"; }

cleanup() { pg dropdb "$DB" >/dev/null 2>&1 || true; }
trap cleanup EXIT

# Runs one SQL file of checks. Each check is a DO block that raises the
# notice "PASS: <name>" when it holds; every ERROR is a failed check. The
# file's last statement raises "PASS: <file> ran to the end".
# $1 = file, $2 = "app" (as the application login) or "super".
run_sql_file() {
  local file=$1 who=${2:-app} out ok bad
  if [ "$who" = super ]; then
    out=$(pg superpsql -d "$DB" -v ON_ERROR_STOP=0 -f "$file" 2>&1)
  else
    out=$(pg psql -d "$DB" -q -v ON_ERROR_STOP=0 -f "$file" 2>&1)
  fi
  ok=$(grep -c 'NOTICE:  PASS: ' <<<"$out")
  bad=$(grep -cE 'ERROR:|FATAL:|psql: error' <<<"$out")
  passed=$((passed + ok))
  failed=$((failed + bad))
  if ! grep -q "PASS: $(basename "$file") ran to the end" <<<"$out"; then
    failed=$((failed + 1))
    echo "FAIL: $(basename "$file") did not run to the end"
  fi
  grep -E 'ERROR:|FATAL:|psql: error|DETAIL:|CONTEXT:' <<<"$out" | sed 's/^/  /'
  echo "$(basename "$file"): $ok passed, $bad failed"
}

# One check made in the shell: $1 name, $2 expected output, $3... command.
check() {
  local name=$1 expected=$2 actual
  shift 2
  actual=$("$@" 2>&1)
  if [ "$actual" = "$expected" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $name"
    echo "  expected: $expected"
    echo "  actual:   $actual"
  fi
}

app() { pg psql -d "$DB" -q -tA -v ON_ERROR_STOP=1 "$@"; }
super() { pg superpsql -d "$DB" -tA "$@"; }

if ! pg ensure >/dev/null || ! pg createdb "$DB" >/dev/null; then
  echo "cannot start the private PostgreSQL or create $DB"
  echo "0 passed, 1 failed"
  exit 1
fi

for f in "$HERE"/sql/[0-5]*.sql; do
  run_sql_file "$f" app
done

# The companies are the login's: the superuser has none, and SET ROLE does
# not change them.
check "superuser sees no permitted company" "0" \
  super -c "SELECT count(*) FROM vorta.empresas_permitidas"
check "login keeps its companies under SET ROLE" "1,2,3" \
  app -c "SET ROLE vorta_user" -c "SELECT string_agg(codigo_empresa::text, ',' ORDER BY 1) FROM vorta.empresas_permitidas"
check "USER through DUAL is the login" "vorta_app" \
  app -c 'select USER "USER" from dual'

# The pending inconsistencies belong to the session whose posting failed.
check "another session records nothing of this session's posting" "0" \
  bash -c "bash '$PG' psql -d '$DB' -q -tA -c \"SELECT vorta_fis.contabiliza_teste(1, 77, 'NF', '123', ARRAY['a','b'])\" >/dev/null 2>&1;
           bash '$PG' psql -d '$DB' -q -tA -c 'SELECT vorta_fis.pkg_inconsistencia_contabil__grava_inconsistencia()' >/dev/null;
           bash '$PG' psql -d '$DB' -q -tA -c 'SELECT count(*) FROM vorta_fis.inconsistencia_contabilizacao WHERE chave = 77'"
check "the failed posting's session left its inconsistencies pending" "2" \
  app -c "SELECT count(*) FROM vorta_fis.inconsistencia_pendente WHERE chave = 77"
app -c "SELECT vorta_fis.pkg_inconsistencia_contabil__zera_inconsistencia()" >/dev/null
check "zera clears what ended sessions left behind" "0" \
  app -c "SELECT count(*) FROM vorta_fis.inconsistencia_pendente"

# The generator on a small scale, then the same checks on what it wrote.
counts_sql="SELECT (SELECT count(*) FROM vorta_fin.titulo_pagar WHERE origem = 'A')"
before=$(app -c "$counts_sql")
if bash "$ROOT/erpdb/generate.sh" "$DB" 500 >/dev/null; then
  passed=$((passed + 1))
else
  failed=$((failed + 1)); echo "FAIL: generate.sh $DB 500"
fi
check "generator adds exactly N advances" "$((before + 500))" app -c "$counts_sql"
run_sql_file "$HERE/sql/60_generator.sql" app
check "generator runs again on the same database" "$((before + 600))" \
  bash -c "bash '$ROOT/erpdb/generate.sh' '$DB' 100 >/dev/null && bash '$PG' psql -d '$DB' -q -tA -c \"$counts_sql\""
check "generator refuses a bad N" "2" \
  bash -c "bash '$ROOT/erpdb/generate.sh' '$DB' abc >/dev/null 2>&1; echo \$?"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
