#!/usr/bin/env bash
# Sets everything up, builds, and runs every test (headless): the whole suite on the embedded file,
# then, on a throwaway PostgreSQL server of its own (scripts/pg_test_server.sh, stopped however the
# run ends), the tests written for both engines. Arguments go to the first run's ctest (a label or
# a name filter narrows it); the server's runs are always whole. Fails when either part fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
BUILD=$(cd "${BUILD_DIR:-build}" && pwd)
JOBS=$(nproc)

# On the file: a server named by the caller's environment would turn the fixture to it.
file_rc=0
(cd "$BUILD" && env -u BIZ_TEST_SERVER ctest --output-on-failure -j "$JOBS" --timeout 300 "$@") || file_rc=$?

# On the server: the cases written for both engines (the suites Engine..., the recordsets' Rs and
# LargeQuery) and the server's own functions. --no-tests=ignore: a build without such tests passes this part.
server_rc=0
bash scripts/pg_test_server.sh bash -c '
  cd "$1" || exit 2
  rc=0
  ctest --output-on-failure -j "$2" --timeout 300 --no-tests=ignore -L dao -R "^(Engine|Rs\.|LargeQuery)" || rc=1
  ctest --output-on-failure -j "$2" --timeout 300 --no-tests=ignore -R ServerFunctions || rc=1
  exit $rc
' server-tests "$BUILD" "$JOBS" || server_rc=$?

if [ "$file_rc" -ne 0 ] || [ "$server_rc" -ne 0 ]; then
  echo "test.sh: the run on the file ended with $file_rc, the run on the server with $server_rc" >&2
  exit 1
fi
