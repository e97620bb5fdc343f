#!/usr/bin/env bash
# Adds N supplier advances with their movements (every kind the report knows,
# in realistic proportions) to a database made from the template, then
# analyses it. For benchmarks.
# Usage: generate.sh DBNAME N
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DB=${1:?usage: generate.sh DBNAME N}
N=${2:?usage: generate.sh DBNAME N}
if ! [[ $N =~ ^[1-9][0-9]*$ ]]; then
  echo "generate.sh: N must be a positive whole number" >&2
  exit 2
fi
bash "$HERE/../scripts/pg.sh" superpsql -d "$DB" -v n="$N" -f "$HERE/generate.sql"
