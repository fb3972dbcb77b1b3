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

# Upward includes that were there before the layers were drawn, each still to be moved
# behind an interface: "file -> header". A new one fails; this list only shrinks.
tolerated=(
    "app/window_proc.cpp -> game/game_state.h"
    "app/window_proc.cpp -> menu/menu.h"
    "app/window_proc.cpp -> render/renderer.h"
)

declare -A seen=()
is_tolerated() {
    local pair
    for pair in "${tolerated[@]}"; do
        [[ "$pair" == "$1" ]] && seen[$pair]=1 && return 0
    done
    return 1
}

failed=0
while IFS=: read -r file header; do
    from=${file%%/*}
    to=${header%%/*}
    [[ -n "${layer[$from]:-}" && -n "${layer[$to]:-}" ]] || continue
    if (( layer[$to] > layer[$from] )) && ! is_tolerated "$file -> $header"; then
        echo "check-layers: $file includes $header, a higher layer ($to above $from)" >&2
        failed=1
    fi
done < <(git ls-files -co --exclude-standard -- '*.h' '*.cpp' |
         xargs -r grep -H -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' |
         sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"/:\1/')
# A moved include leaves the list too, so it cannot come back unnoticed.
for pair in "${tolerated[@]}"; do
    if [[ -z "${seen[$pair]:-}" ]]; then
        echo "check-layers: \"$pair\" is gone; take it off the tolerated list" >&2
        failed=1
    fi
done
exit $failed
