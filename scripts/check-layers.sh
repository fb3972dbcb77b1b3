#!/usr/bin/env bash
# Fails when a source file includes the header of a higher layer (docs/architecture.md).
set -euo pipefail
cd "$(dirname "$0")/.."

# Rank of each top-level folder, bottom first; a folder may include its own rank and any
# lower one. In the core, audio stands on app (its library links app's, not the reverse).
# Above the game stand the helpers and programs built on it: the test harness and the
# tools, then the benchmarks, then the tests, which may include anything.
declare -A layer=(
    [platform]=0
    [app]=1
    [audio]=2
    [world]=3
    [scene]=4
    [game]=5
    [render]=6
    [menu]=7
    [main]=8
    [harness]=9 [tools]=9
    [benchmarks]=10
    [tests]=11
)

failed=0
while IFS=: read -r file header; do
    from=${file%%/*}
    to=${header%%/*}
    # A path that climbs out of its folder would slip past the check.
    if [[ $header == *..* ]]; then
        echo "check-layers: $file includes $header; name headers from the repository's root" >&2
        failed=1
        continue
    fi
    [[ -n "${layer[$from]:-}" && -n "${layer[$to]:-}" ]] || continue
    if (( layer[$to] > layer[$from] )); then
        echo "check-layers: $file includes $header, a higher layer ($to above $from)" >&2
        failed=1
    fi
done < <(git ls-files -co --exclude-standard -- '*.h' '*.cpp' |
         xargs -r grep -H -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*[">]' |
         sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">]/:\1/')
exit $failed
