#!/usr/bin/env bash
# The desktop's folders are one library, so no build can stop a folder from
# including one that includes it back: this reads their includes instead.
# Prints the folder graph ("from -> to"); fails, naming the folders, when
# the graph has a cycle.
#
#   tests/layering/gui_folder_cycles.sh [SRC_GUI_DIR]   (default: src/gui)
set -euo pipefail

gui=${1:-$(dirname "$0")/../../src/gui}
[[ -d $gui ]] || { echo "gui_folder_cycles.sh: no folder $gui" >&2; exit 2; }

edges=$(
    for dir in "$gui"/*/; do
        from=$(basename "$dir")
        grep -hoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"gui/[A-Za-z0-9_]+/' "$dir"* 2>/dev/null |
            sed -E 's|.*"gui/([A-Za-z0-9_]+)/$|\1|' | sort -u | grep -vx "$from" | sed "s|^|$from |" || true
    done
)
echo "$edges" | sed 's/ / -> /'
# tsort names the folders of every loop it finds on standard error.
if ! loops=$(echo "$edges" | tsort 2>&1 >/dev/null) || [[ -n $loops ]]; then
    echo "gui_folder_cycles.sh: the desktop folders include each other:" >&2
    echo "$loops" >&2
    exit 1
fi
echo "no folder includes one that includes it back"
