#!/usr/bin/env bash
# Starts the private PostgreSQL and (re)creates the demo database when the
# stand-in ERP sources changed since it was made.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PG="$ROOT/scripts/pg.sh"
bash "$PG" ensure
want=$(bash "$PG" superpsql -d postgres -tA -c "SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = 'vorta_template'")
have=$(bash "$PG" superpsql -d postgres -tA -c "SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = 'vorta_demo'")
if [ "$want" != "$have" ]; then
  bash "$PG" createdb vorta_demo
  bash "$PG" superpsql -d postgres -c "COMMENT ON DATABASE vorta_demo IS '$want'"
fi
