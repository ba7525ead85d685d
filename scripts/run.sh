#!/usr/bin/env bash
# Sets up, builds and starts the product.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
cat <<MSG
Built the Siltavox libraries and their tests in build/.
SiltaServer and SiltaClient are not built yet: run the test suite with scripts/test.sh.
MSG
