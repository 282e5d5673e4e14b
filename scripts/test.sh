#!/usr/bin/env bash
# Installs what is missing, builds the release game and runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
bash scripts/build.sh release
export SDL_AUDIODRIVER=dummy
ctest --preset release -j "$(nproc)"
