#!/usr/bin/env bash
# Private PostgreSQL 15 cluster: the project's embedded database.
#
#   pg.sh start      create (first time) and start the cluster
#   pg.sh stop       stop it cleanly
#   pg.sh status     exit 0 when it answers
#   pg.sh template   (re)build the template database from erpdb/ when its sources changed
#   pg.sh ensure     start + template
#   pg.sh createdb NAME   fresh database NAME from the template (demo data included)
#   pg.sh dropdb NAME
#   pg.sh env        print the connection settings as shell assignments
#   pg.sh psql [ARGS]     psql on the template's server as the application login
#
# Settings (environment): VORTA_PGDIR (cluster home, default <repo>/build/pg),
# VORTA_PGPORT (loopback port, default 55432).
# The application login's password is generated once and kept in
# $VORTA_PGDIR/credentials.ini (mode 600); it is never printed by this script
# except through 'env', which callers source.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PGDIR=${VORTA_PGDIR:-$ROOT/build/pg}
PORT=${VORTA_PGPORT:-55432}
BIN=/usr/lib/postgresql/15/bin
DATA=$PGDIR/data
SOCK=$PGDIR/socket
CRED=$PGDIR/credentials.ini
LOGIN=vorta_app
TEMPLATE=vorta_template

as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

superpsql() { PGOPTIONS="-c client_min_messages=warning" as_pg "$BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$SOCK" -p "$PORT" -U postgres "$@"; }

password() { sed -n 's/^password=//p' "$CRED"; }

init_cluster() {
  mkdir -p "$PGDIR"
  if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$PGDIR"; fi
  as_pg mkdir -p "$SOCK"
  as_pg "$BIN/initdb" -D "$DATA" -U postgres --auth-local=trust --auth-host=scram-sha-256 \
        -E UTF8 --locale=C.UTF-8 >/dev/null
  cat <<CONF | as_pg tee -a "$DATA/postgresql.conf" >/dev/null
listen_addresses = '127.0.0.1'
port = $PORT
unix_socket_directories = '$SOCK'
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 256MB
work_mem = 64MB
maintenance_work_mem = 256MB
max_connections = 60
jit = off
logging_collector = off
CONF
}

make_credentials() {
  [ -f "$CRED" ] && return 0
  umask 077
  local pw
  pw=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
  printf '[database]\nhost=127.0.0.1\nport=%s\nuser=%s\npassword=%s\nrole_password=%s\n' \
    "$PORT" "$LOGIN" "$pw" "$pw" > "$CRED"
}

is_up() { [ -d "$DATA" ] && as_pg "$BIN/pg_ctl" -D "$DATA" status >/dev/null 2>&1; }

start() {
  # Parallel test processes all call this; creating the cluster or altering the
  # same role rows at once fails with "tuple concurrently updated".
  mkdir -p "$PGDIR"
  exec 8>>"$PGDIR/cluster.lock"
  flock 8
  [ -d "$DATA" ] || init_cluster
  if ! is_up; then
    as_pg mkdir -p "$SOCK"
    as_pg "$BIN/pg_ctl" -D "$DATA" -l "$PGDIR/server.log" -w -t 30 start >/dev/null
  fi
  make_credentials
  # The login and the role exist in the cluster, not in a database.
  superpsql -d postgres -v pw="$(password)" >/dev/null <<'SQL'
SELECT format('CREATE ROLE vorta_app LOGIN PASSWORD %L', :'pw')
 WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vorta_app') \gexec
SELECT format('ALTER ROLE vorta_app PASSWORD %L', :'pw') \gexec
SELECT 'CREATE ROLE vorta_user NOLOGIN'
 WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vorta_user') \gexec
GRANT vorta_user TO vorta_app;
-- Report statements are short-lived; JIT compilation only adds a second.
ALTER SYSTEM SET jit = off;
SELECT pg_reload_conf();
ALTER ROLE vorta_app CREATEDB;
SQL
  flock -u 8
}

stop() {
  if is_up; then as_pg "$BIN/pg_ctl" -D "$DATA" -m fast -w stop >/dev/null; fi
}

sources_hash() {
  find "$ROOT/erpdb" -type f \( -name '*.sql' -o -name '*.sh' -o -name '*.py' \) -print0 | sort -z \
    | xargs -0 cat | sha1sum | cut -d' ' -f1
}

template() {
  local want have
  want=$(sources_hash)
  have=$(superpsql -d postgres -tA -c \
    "SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = '$TEMPLATE'" || true)
  [ "$want" = "$have" ] && return 0
  # Serialise concurrent builders (parallel test processes).
  exec 9>"$PGDIR/template.lock"
  flock 9
  have=$(superpsql -d postgres -tA -c \
    "SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = '$TEMPLATE'" || true)
  if [ "$want" != "$have" ]; then
    superpsql -d postgres -c "UPDATE pg_database SET datistemplate = false WHERE datname = '$TEMPLATE'" \
              -c "DROP DATABASE IF EXISTS $TEMPLATE" \
              -c "CREATE DATABASE $TEMPLATE OWNER $LOGIN"
    bash "$ROOT/erpdb/load.sh" "$SOCK" "$PORT" "$TEMPLATE"
    superpsql -d postgres -c "UPDATE pg_database SET datistemplate = true WHERE datname = '$TEMPLATE'" \
              -c "COMMENT ON DATABASE $TEMPLATE IS '$want'"
  fi
  flock -u 9
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) is_up ;;
  template) template ;;
  ensure) start; template ;;
  createdb)
    name=${2:?database name}
    superpsql -d postgres -c "DROP DATABASE IF EXISTS \"$name\"" \
              -c "CREATE DATABASE \"$name\" TEMPLATE $TEMPLATE OWNER $LOGIN" ;;
  dropdb)
    name=${2:?database name}
    superpsql -d postgres -c "DROP DATABASE IF EXISTS \"$name\" WITH (FORCE)" ;;
  env)
    printf 'VORTA_PGHOST=127.0.0.1\nVORTA_PGPORT=%s\nVORTA_PGUSER=%s\nVORTA_PGCREDENTIALS=%s\nVORTA_PGSOCKET=%s\n' \
      "$PORT" "$LOGIN" "$CRED" "$SOCK" ;;
  psql)
    shift
    PGPASSWORD=$(password) "$BIN/psql" -X -h 127.0.0.1 -p "$PORT" -U "$LOGIN" "$@" ;;
  superpsql)
    shift; superpsql "$@" ;;
  *) sed -n '2,17p' "$0"; exit 2 ;;
esac
