#!/usr/bin/env bash
# Runs a command against a throwaway PostgreSQL server of its own: a cluster made by initdb in a
# temporary folder, run by an unprivileged system user, listening on a Unix socket in that folder
# only (no TCP), stopped and removed when the command ends, however it ends. The command finds the
# server in BIZ_TEST_SERVER (postgresql://user@/postgres?host=<socket folder>), a role that may
# create databases. The command's exit status is the script's.
#   bash scripts/pg_test_server.sh <command> [args...]
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 <command> [args...]" >&2
  exit 2
fi

PGBIN=${PGBIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}
if [ -z "$PGBIN" ] || [ ! -x "$PGBIN/initdb" ]; then
  echo "pg_test_server: no PostgreSQL server binaries (install postgresql)" >&2
  exit 2
fi

# The server refuses to run as root: run it as the packaged postgres user when we are root.
RUNAS=()
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin postgres
  RUNAS=(runuser -u postgres --)
fi

# A short fixed prefix: the socket's path must stay within the 107 bytes a Unix socket allows.
DIR=$(mktemp -d /tmp/biz-pg.XXXXXX)
stop() {
  local rc=$?
  if [ -f "$DIR/data/postmaster.pid" ]; then
    "${RUNAS[@]}" "$PGBIN/pg_ctl" -D "$DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$DIR"
  exit $rc
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

chmod 755 "$DIR"
if [ ${#RUNAS[@]} -gt 0 ]; then chown postgres "$DIR"; fi

USER_NAME=$(if [ ${#RUNAS[@]} -gt 0 ]; then echo postgres; else id -un; fi)
"${RUNAS[@]}" "$PGBIN/initdb" -D "$DIR/data" -U "$USER_NAME" -A trust -E UTF8 --locale=C.UTF-8 >"$DIR/initdb.log" 2>&1 ||
  { cat "$DIR/initdb.log" >&2; exit 2; }
# One role must give its password, so that a wrong one can be tried; every other one is trusted.
sed -i '1i local all biz_secret scram-sha-256' "$DIR/data/pg_hba.conf"
# A throwaway cluster: nothing of it needs to survive a crash, so it is spared the disk's flushes.
# Enough connections for every test program of a parallel run to hold a few.
"${RUNAS[@]}" "$PGBIN/pg_ctl" -D "$DIR/data" -l "$DIR/server.log" -w -t 60 \
  -o "-c listen_addresses='' -c unix_socket_directories='$DIR' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
  start >/dev/null || { cat "$DIR/server.log" >&2; exit 2; }

export BIZ_TEST_SERVER="postgresql://$USER_NAME@/postgres?host=$DIR"
"$@"
