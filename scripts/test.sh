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
# Each benchmark once, briefly, as a smoke run: it must run through; no figure is checked.
for benchmark in build/benchmarks/*_benchmark; do
  [ -x "$benchmark" ] || continue
  (cd build/bin && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "../../$benchmark" \
    --benchmark_repetitions=1 --benchmark_min_time=0.01 >/dev/null)
done
# The whole suite again under the address, leak and undefined-behaviour sanitizers.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYMENDER_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
# The end-to-end playthrough of the level is left to the normal build: under the sanitizers it
# alone takes longer than the rest of the suite, and the soak test plays the same code there.
ctest --test-dir build-asan --output-on-failure -j8 -E '^LevelPlaythroughTest\.'
