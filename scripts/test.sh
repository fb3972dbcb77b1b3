#!/usr/bin/env bash
# Installs what is missing, checks the layering, builds everything and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-layers.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
# A fixed parallelism: the suite gives the same results on two cores as on many.
ctest --test-dir build --output-on-failure -j8
# The menu's actions and the fuzz corpora's replays under the address and
# undefined-behaviour sanitizers: a read of freed memory passes unseen in the release build.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYMENDER_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)" --target menu_tests game_tests
(cd build/bin && UBSAN_OPTIONS=halt_on_error=1 ../../build-asan/tests/menu_tests --gtest_filter='MenuTest.*')
(cd build/bin && UBSAN_OPTIONS=halt_on_error=1 ../../build-asan/tests/game_tests \
  --gtest_filter='FuzzCorpusTest.*:SceneFuzzCorpusTest.*')
