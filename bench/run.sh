#!/usr/bin/env bash
# Benchmarks of the supplier advance report at scale, against the database's
# own floor. Not part of the test run; prints one table to compare between
# runs (also kept in <build>/bench/).
#
#   bash bench/run.sh
#
# Environment (all optional):
#   VORTA_BENCH_SIZES  advance counts, default "10000 100000"
#   VORTA_BENCH_RUNS   runs per figure, default 5 below 100,000 advances, 3 from there
#   VORTA_BENCH_ENGINE_SIZES  rows of the engine-alone layout, default "10000 100000"
#   VORTA_BENCH_BUILD  build directory, default build/default (configured with
#                      the "default" preset when missing)
#
# The scale databases (vorta_bench_<N>) are made once from the template plus
# erpdb/generate.sh and reused while the erpdb sources (the template's hash)
# stay the same.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${VORTA_BENCH_BUILD:-$ROOT/build/default}
SIZES=${VORTA_BENCH_SIZES:-10000 100000}
PGDIR=${VORTA_PGDIR:-$ROOT/build/pg}
OUT=$BUILD/bench
mkdir -p "$OUT"
cd "$ROOT"

say() { printf '%s\n' "$*" >&2; }

# --- programs ------------------------------------------------------------------------
command -v /usr/bin/time >/dev/null || { say "falta /usr/bin/time (pacote time): bash scripts/setup.sh"; exit 1; }
command -v pdfinfo >/dev/null || { say "falta pdfinfo (pacote poppler-utils): bash scripts/setup.sh"; exit 1; }
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  if [ "$BUILD" = "$ROOT/build/default" ]; then
    cmake --preset default >/dev/null
  else
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
fi
say "Compilando os programas do benchmark em $BUILD ..."
if ! cmake --build "$BUILD" -j2 --target vorta_report_cli vorta_bench_engine vorta_bench_sql vorta_bench_report \
     vorta_bench_preview      >"$OUT/build.log" 2>&1; then
  cat "$OUT/build.log" >&2
  exit 1
fi
BIN=$BUILD/bin

# --- scale databases -------------------------------------------------------------------
bash scripts/pg.sh ensure
superq() { bash scripts/pg.sh superpsql -d postgres -tA -c "$1"; }
HASH=$(superq "SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = 'vorta_template'")
for n in $SIZES; do
  db=vorta_bench_$n
  want="$HASH n=$n"
  have=$(superq "SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = '$db'")
  if [ "$want" != "$have" ]; then
    say "Criando $db ($n adiantamentos; só quando erpdb/ muda) ..."
    bash scripts/pg.sh createdb "$db"
    bash erpdb/generate.sh "$db" "$n"
    superq "COMMENT ON DATABASE $db IS '$want'" >/dev/null
  fi
done

# --- measurements ----------------------------------------------------------------------
# The same filters everywhere: every company, the generator's whole period,
# pending and settled advances, numeric order.
YEAR=$(date +%Y)
CLI_FILTERS=(--empresa-sessao 1 --empresa 0 --data-inicial 01/01/2025 --data-final 31/12/2026
             --data-base 31/12/2026 --pendentes --compensados --numerica --ano-ordem-compra "$YEAR")
SQL_FILTERS=(empresa=0 inicial=01/01/2025 final=31/12/2026 base=31/12/2026 pendente=S compensado=S
             ordem=numerica ano="$YEAR")
export VORTA_DB_SETTINGS=$PGDIR/credentials.ini
export QT_QPA_PLATFORM=offscreen
# Off-screen Qt wants a private runtime folder; give it one instead of a warning.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$OUT/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
RESULTS=$OUT/results.tsv
: >"$RESULTS"
record() { printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$@" >>"$RESULTS"; }   # n figure run seconds peak_mb pages rows

now_ns() { date +%s%N; }
# Runs a command under /usr/bin/time; sets SECS (wall) and PEAK (MB).
timed() {
  local t0 t1
  t0=$(now_ns)
  /usr/bin/time -f '%M' -o "$OUT/time.txt" "$@"
  t1=$(now_ns)
  SECS=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
  PEAK=$(awk '{ printf "%.1f", $1 / 1024 }' "$OUT/time.txt")
}
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
# The physical line: every table the listing's statements name, read whole
# to the client (COPY into psql, the rows thrown away), timed as the floors.
REF=tests/supplier_advances_sql/reference
STATEMENTS=(reports/supplier_advances/sql/Q_SubRelatorio.sql reports/supplier_advances/sql/Q_Relatorio.sql
            reports/supplier_advances/sql/Q_RelatorioSintetico.sql)
physical_script() {
  local names
  names=$(grep -ohiE '\b(from|join)[[:space:]]+vorta[a-z_]*\.[a-z_0-9]+' "${STATEMENTS[@]}" |
          awk '{ print tolower($2) }' | sort -u | tr '\n' ' ')
  printf '\\o /dev/null\n\\timing on\n\\echo fisico\n'
  bash scripts/pg.sh psql -d "$1" -X -q -A -t -v ON_ERROR_STOP=1 -v names="$names" <<'SQL'
SELECT format('COPY %I.%I TO STDOUT;', schemaname, tablename) FROM pg_tables
 WHERE schemaname || '.' || tablename = ANY (string_to_array(trim(:'names'), ' ')) ORDER BY 1;
SQL
}
# Sum of psql's \timing lines per \echo label: "label seconds" lines.
floor_times() {
  awk '/^Time:/ { t[label] += $2 / 1000; next } { label = $1 } END { for (l in t) printf "%s %.3f\n", l, t[l] }'
}

for n in $SIZES; do
  db=vorta_bench_$n
  export VORTA_DB_NAME=$db
  runs=${VORTA_BENCH_RUNS:-$([ "$n" -ge 100000 ] && echo 3 || echo 5)}
  say "== $n adiantamentos ($runs execuções por medida) =="

  # Each listing in a fresh session, as the runner has one: the analytic PDF
  # opens the movements, then the master rows; its CSV the master rows only.
  "$BIN/vorta_bench_sql" "${SQL_FILTERS[@]}" Q_SubRelatorio Q_Relatorio >"$OUT/floor_analitico.sql"
  "$BIN/vorta_bench_sql" "${SQL_FILTERS[@]}" Q_Relatorio >"$OUT/floor_mestre.sql"
  "$BIN/vorta_bench_sql" "${SQL_FILTERS[@]}" Q_RelatorioSintetico >"$OUT/floor_sintetico.sql"
  # The statements these replaced (the tests' reference), on the same books.
  "$BIN/vorta_bench_sql" "${SQL_FILTERS[@]}" "$REF/Q_SubRelatorio.sql" "$REF/Q_Relatorio.sql" >"$OUT/floor_ref_analitico.sql"
  "$BIN/vorta_bench_sql" "${SQL_FILTERS[@]}" "$REF/Q_RelatorioSintetico.sql" >"$OUT/floor_ref_sintetico.sql"
  physical_script "$db" >"$OUT/floor_fisico.sql"
  # --- reconciliation with the ledger: its statement is its own floor -----------------
  "$BIN/vorta_bench_sql" "${SQL_FILTERS[@]}" Q_Conciliacao >"$OUT/floor_conciliacao.sql"
  # --- end of the reconciliation's floor ------------------------------------------------
  floor_run() { bash scripts/pg.sh psql -d "$db" -X -q -A -t -v ON_ERROR_STOP=1 -f "$OUT/floor_$1.sql"; }
  # One run to warm the server's caches; not counted.
  floor_run fisico >/dev/null
  floor_run analitico >/dev/null
  floor_run ref_analitico >/dev/null
  floor_run sintetico >/dev/null
  floor_run conciliacao >/dev/null   # reconciliation
  # Run by run, every figure once, so a change in the machine's load
  # touches the floor and the runs it is compared with alike.
  for r in $(seq "$runs"); do
    say "  execução $r de $runs: piso (psql), fases, vorta_report_cli ..."
    for listing in fisico ref_analitico ref_sintetico analitico mestre sintetico; do
      floor_run "$listing" | floor_times >"$OUT/floor.txt"
      total=0
      while read -r stmt secs; do
        [ "$listing" = analitico ] && record "$n" "floor_$stmt" "$r" "$secs" "" "" ""
        total=$(awk -v a="$total" -v b="$secs" 'BEGIN { printf "%.3f", a + b }')
      done <"$OUT/floor.txt"
      record "$n" "floor_$listing" "$r" "$total" "" "" ""
    done

    for kind in analitico sintetico; do
      line=$("$BIN/vorta_bench_report" "${CLI_FILTERS[@]}" "--$kind" -o "$OUT/phases.pdf" 2>/dev/null)
      field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<" $line"; }
      # Memory beside each phase: resident after the fetch, after the layout, peak.
      record "$n" "phase_${kind}_t_start" "$r" "$(field t_start)" "" "" ""
      record "$n" "phase_${kind}_t_fetch" "$r" "$(field t_fetch)" "$(field rss_fetch_mb)" "" ""
      record "$n" "phase_${kind}_t_layout" "$r" "$(field t_layout)" "$(field rss_layout_mb)" "$(field pages)" ""
      record "$n" "phase_${kind}_t_pdf" "$r" "$(field t_pdf)" "$(field peak_mb)" "" ""
      record "$n" "phase_${kind}_rows" "$r" "" "" "" "$(field rows)"
      record "$n" "phase_${kind}_movements" "$r" "" "" "" "$(field movements)"
      # The same run as the runner makes it: pages painted as rows come.
      line=$("$BIN/vorta_bench_report" --streamed "${CLI_FILTERS[@]}" "--$kind" -o "$OUT/phases.pdf" 2>/dev/null)
      record "$n" "stream_${kind}_t_first_row" "$r" "$(field t_first_row)" "" "" ""
      record "$n" "stream_${kind}_t_rest" "$r" "$(field t_rest)" "$(field peak_mb)" "$(field pages)" ""
      # The preview window, off screen: how soon its first page shows.
      line=$("$BIN/vorta_bench_preview" "${CLI_FILTERS[@]}" "--$kind" -o "$OUT/preview.pdf" 2>/dev/null)
      record "$n" "preview_${kind}_t_first_row" "$r" "$(field t_first_row)" "" "" ""
      record "$n" "preview_${kind}_t_first_page" "$r" "$(field t_first_page)" "" "" ""
      record "$n" "preview_${kind}_t_all" "$r" "$(field t_all)" "$(field peak_mb)" "$(field pages)" ""
      record "$n" "preview_${kind}_turn_ms" "$r" "$(field turn_ms)" "" "" ""
    done

    for kind in analitico sintetico; do
      for fmt in pdf csv xlsx; do
        file=$OUT/$kind.$fmt
        rm -f "$file"
        timed "$BIN/vorta_report_cli" "${CLI_FILTERS[@]}" "--$kind" -o "$file"
        if [ "$fmt" = pdf ]; then
          record "$n" "cli_${kind}_$fmt" "$r" "$SECS" "$PEAK" "$(pages "$file")" ""
        elif [ "$fmt" = xlsx ]; then
          record "$n" "cli_${kind}_$fmt" "$r" "$SECS" "$PEAK" "" ""
        else
          record "$n" "cli_${kind}_$fmt" "$r" "$SECS" "$PEAK" "" "$(($(wc -l <"$file") - 1))"
        fi
      done
    done

    # --- reconciliation with the ledger (--conciliacao) against its floor ---------------
    floor_run conciliacao | floor_times >"$OUT/floor.txt"
    record "$n" floor_conciliacao "$r" "$(awk '{ s += $2 } END { printf "%.3f", s }' "$OUT/floor.txt")" "" "" ""
    for fmt in pdf csv; do
      file=$OUT/conciliacao.$fmt
      rm -f "$file"
      timed "$BIN/vorta_report_cli" "${CLI_FILTERS[@]}" --conciliacao -o "$file"
      if [ "$fmt" = pdf ]; then
        record "$n" "cli_conciliacao_$fmt" "$r" "$SECS" "$PEAK" "$(pages "$file")" ""
      else
        record "$n" "cli_conciliacao_$fmt" "$r" "$SECS" "$PEAK" "" "$(($(wc -l <"$file") - 1))"
      fi
    done
    # --- end of the reconciliation ------------------------------------------------------
  done
done

# --- open advances by age ------------------------------------------------------------
# Its floor is the one statement it reads, the analytic master rows
# (Q_Relatorio), timed as the other floors; the header's one-row captions
# are left out. Then the runner's three files of the listing by age.
for n in $SIZES; do
  db=vorta_bench_$n
  export VORTA_DB_NAME=$db
  runs=${VORTA_BENCH_RUNS:-$([ "$n" -ge 100000 ] && echo 3 || echo 5)}
  say "== $n adiantamentos, por idade ($runs execuções por medida) =="
  "$BIN/vorta_bench_sql" "${SQL_FILTERS[@]}" Q_Relatorio >"$OUT/floor_idade.sql"
  idade_floor() { bash scripts/pg.sh psql -d "$db" -X -q -A -t -v ON_ERROR_STOP=1 -f "$OUT/floor_idade.sql"; }
  idade_floor >/dev/null
  for r in $(seq "$runs"); do
    total=$(idade_floor | floor_times | awk '{ s += $2 } END { printf "%.3f", s }')
    record "$n" floor_idade "$r" "$total" "" "" ""
    for fmt in pdf csv xlsx; do
      file=$OUT/idade.$fmt
      rm -f "$file"
      timed "$BIN/vorta_report_cli" "${CLI_FILTERS[@]}" --idade -o "$file"
      if [ "$fmt" = pdf ]; then
        record "$n" "cli_idade_$fmt" "$r" "$SECS" "$PEAK" "$(pages "$file")" ""
      elif [ "$fmt" = csv ]; then
        record "$n" "cli_idade_$fmt" "$r" "$SECS" "$PEAK" "" "$(($(wc -l <"$file") - 1))"
      else
        record "$n" "cli_idade_$fmt" "$r" "$SECS" "$PEAK" "" ""
      fi
    done
  done
done

say "== motor sozinho (layout simples, A4 retrato) =="
for n in ${VORTA_BENCH_ENGINE_SIZES:-10000 100000}; do
  runs=${VORTA_BENCH_RUNS:-$([ "$n" -ge 100000 ] && echo 3 || echo 5)}
  for r in $(seq "$runs"); do
    timed "$BIN/vorta_bench_engine" "$n" "$OUT/engine.pdf" >"$OUT/engine.txt"
    record "$n" engine "$r" "$SECS" "$PEAK" "$(pages "$OUT/engine.pdf")" "$n"
  done
done

STAMP=$(date +%Y%m%d-%H%M%S)
/usr/bin/python3 bench/table.py "$RESULTS" "$SIZES" | tee "$OUT/table-$STAMP.txt"
cp "$RESULTS" "$OUT/results-$STAMP.tsv"
say "(tabela guardada em $OUT/table-$STAMP.txt)"
