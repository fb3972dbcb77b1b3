#!/usr/bin/env bash
# Fails when a source file includes the header of a higher layer (docs/architecture.md).
set -euo pipefail
cd "$(dirname "$0")/.."

# Layer of each top-level folder, bottom first; a folder may include its own layer and
# any lower one. tests/, tools/ and benchmarks/ stand outside and may include anything.
declare -A layer=(
    [platform]=0
    [app]=1 [audio]=1
    [world]=2
    [scene]=3
    [game]=4
    [render]=5
    [menu]=6
    [main]=7
)

failed=0
while IFS=: read -r file header; do
    from=${file%%/*}
    to=${header%%/*}
    [[ -n "${layer[$from]:-}" && -n "${layer[$to]:-}" ]] || continue
    if (( layer[$to] > layer[$from] )); then
        echo "check-layers: $file includes $header, a higher layer ($to above $from)" >&2
        failed=1
    fi
done < <(git ls-files -co --exclude-standard -- '*.h' '*.cpp' |
         xargs -r grep -H -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' |
         sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"/:\1/')
exit $failed
