#!/usr/bin/env bash
# Sets everything up, prepares the program folder (kept between runs) and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
PROGRAM_DIR=${PROGRAM_DIR:-$ROOT/program}
mkdir -p "$PROGRAM_DIR"
# Shipped databases and pages are laid in only where they are missing: a user's data is never overwritten.
if [ -d "$BUILD_DIR/shipped" ]; then
  (cd "$BUILD_DIR/shipped" && find . -type f) | while read -r f; do
    if [ ! -e "$PROGRAM_DIR/$f" ]; then
      mkdir -p "$PROGRAM_DIR/$(dirname "$f")"
      cp "$BUILD_DIR/shipped/$f" "$PROGRAM_DIR/$f"
    fi
  done
fi
cd "$PROGRAM_DIR"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$ROOT/$BUILD_DIR/tradedesk" "$@"
fi
exec "$ROOT/$BUILD_DIR/tradedesk" "$@"
