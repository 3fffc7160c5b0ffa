#!/usr/bin/env bash
# Builds and runs every benchmark and prints their table (see bench/run-all.sh). Argument: a
# folder for the generated large files (default: the system temp folder).
set -euo pipefail
exec bash "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/bench/run-all.sh" "$@"
