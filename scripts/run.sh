#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program's main job.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" run
"$root/scripts/build.sh"
bin="${BUILD_DIR:-$root/build}/bin"
"$bin/radur-cli" words 1234.56
