#!/usr/bin/env bash
# The Python module as a user installs it: a fresh virtual environment that
# sees the system's packages (numpy, setuptools), `pip install
# --no-build-isolation ./python` without the network, then the installed
# module, imported from outside the source tree, measures a sample (its
# graph file equals zandry-measure's) and a PNG (read through the image
# readers' module installed beside it).
#
#   tests/python_venv_install.sh [ZANDRY_MEASURE]
#
# The project is copied to a temporary directory first, so the build pip
# makes in ./python stays out of this tree. PYTHON (default /usr/bin/python3,
# Debian's interpreter) makes the environment.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
measure="${1:-$root/build/zandry-measure}"
python="${PYTHON:-/usr/bin/python3}"
[ -x "$measure" ] || { echo "build $measure first" >&2; exit 2; }
measure="$(realpath "$measure")" # the check runs from elsewhere

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/src"
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./python/build \
    --exclude='./python/*.egg-info' -cf - . | tar -C "$work/src" -xf -

"$python" -m venv --system-site-packages "$work/venv"
venv_python="$work/venv/bin/python"
# --no-index: nothing may come from a package index; the build backend and
# numpy are the system's.
(cd "$work/src" && PIP_NO_INDEX=1 "$venv_python" -m pip install --no-index --no-build-isolation \
    --disable-pip-version-check --no-cache-dir -q ./python)

# Imported from the environment, not from a source or build tree.
cd "$work"
"$venv_python" - "$root/samples/koch4.bmp" "$root/tests/fixtures/inputs/shapes_grey8.png" "$measure" "$work" <<'EOF'
import csv
import subprocess
import sys
from pathlib import Path

import zandry

sample, png, measure, work = sys.argv[1:]
where = Path(zandry.__file__).resolve()
assert where.is_relative_to(Path(work) / "venv"), f"zandry imported from {where}"

m = zandry.measure(sample, (200, 200))
m.save(f"{work}/module.gra")
subprocess.run([measure, sample, "--seed", "200,200", "-o", f"{work}/tool.gra"],
               check=True, stdout=subprocess.DEVNULL)
same = Path(f"{work}/module.gra").read_bytes() == Path(f"{work}/tool.gra").read_bytes()
assert same, "the installed module's graph file differs from zandry-measure's"

table = zandry.measure_all(png)
out = subprocess.run([measure, png, "--all"], check=True, capture_output=True, text=True).stdout
expected = [int(row["perimeter"]) for row in csv.DictReader(out.splitlines())]
assert expected and list(table["perimeter"]) == expected, (list(table["perimeter"]), expected)
print(f"installed zandry {zandry.__version__} in a fresh environment: koch4.bmp measured, "
      f"perimeter {m.perimeter}, Feret {m.feret}, {len(m.steps)} steps, graph file as zandry-measure's; "
      f"{len(expected)} particles of a PNG as in its table")
EOF
