#!/usr/bin/env bash
# CI check of the Debian package: builds it (scripts/package.sh, lintian with
# no error), unpacks it into a scratch folder with dpkg -x (nothing is
# installed on the machine) and runs what it holds from there: the runner's
# --help, its manual page and completion, and the monthly example script,
# which writes the listings (two PDFs and a CSV) from the demo database.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
echo "== Debian package"
bash scripts/package.sh
deb=$(ls "$ROOT"/build/package/*.deb)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg -x "$deb" "$tmp/raiz"
runner="$tmp/raiz/usr/bin/vorta_report_cli"
doc="$tmp/raiz/usr/share/doc/vorta-adiantamentos"

falha() { echo "package-check: $*" >&2; exit 1; }

"$runner" --help >"$tmp/ajuda.txt" || falha "the unpacked runner's --help failed"
head -1 "$tmp/ajuda.txt" | grep -q '^Uso: vorta_report_cli ' || falha "unexpected --help: $(head -1 "$tmp/ajuda.txt")"
versao=$(dpkg-deb -f "$deb" Version)
[ "$("$runner" --version)" = "vorta_report_cli $versao" ] || falha "--version does not say $versao"
[ -f "$tmp/raiz/usr/lib/vorta-adiantamentos/libvortaadiant.so" ] || falha "the plug-in is missing"

# cmake --install into a DESTDIR under another prefix lays out the same tree.
DESTDIR="$tmp/destdir" cmake --install build/default --prefix /opt/vorta >/dev/null
# Read whole: cut short by head, the runner's help (over 4 KB) could end in
# SIGPIPE, which pipefail reports as a failure of its own.
"$tmp/destdir/opt/vorta/bin/vorta_report_cli" --help >"$tmp/ajuda_destdir.txt" \
  || falha "the runner installed by cmake --install does not run"
head -1 "$tmp/ajuda_destdir.txt" | grep -q '^Uso: ' \
  || falha "the runner installed by cmake --install gives an unexpected --help"

# The page says what --help says, option for option.
pagina=$(zcat "$tmp/raiz/usr/share/man/man1/vorta_report_cli.1.gz" | sed 's/\\-/-/g')
for opcao in $(grep -oE -- '--[a-z][a-z-]+' "$tmp/ajuda.txt" | sort -u); do
  grep -qF -- "$opcao" <<<"$pagina" || falha "the manual page lacks $opcao"
done

# The completion offers the runner's options.
(
  # shellcheck disable=SC1091
  source "$tmp/raiz/usr/share/bash-completion/completions/vorta_report_cli"
  COMP_WORDS=("$runner" --anal)
  COMP_CWORD=1
  _vorta_report_cli
  [ "${COMPREPLY[*]}" = --analitico ] || falha "completion of --anal gave '${COMPREPLY[*]}'"
)

# The month's listings from the demo database, as the scheduled run makes them.
bash scripts/demo-db.sh >/dev/null
saida="$tmp/listagens"
VORTA_DB_SETTINGS="$ROOT/build/pg/credentials.ini" VORTA_DB_NAME=vorta_demo \
  VORTA_REPORT_CLI="$runner" VORTA_OPCOES="--empresa 0" VORTA_MES=2026-11 \
  sh "$doc/examples/vorta-adiantamentos-mensal.sh" "$saida" || falha "the monthly example failed"
data=2026-11
for f in "adiantamentos-analitico-$data.pdf" "adiantamentos-sintetico-$data.pdf"; do
  pdfinfo "$saida/$f" >/dev/null || falha "$f is not a readable PDF"
done
csv="$saida/adiantamentos-$data.csv"
head -1 "$csv" | grep -q '^CODIGO_FORNECEDOR;' || falha "$csv has no header"
[ "$(wc -l <"$csv")" -ge 1 ] || falha "$csv is empty"
echo "package-check: $(basename "$deb") unpacked and run: --help, manual page, completion, $(ls "$saida" | tr '\n' ' ')"
