"""The Python module against the core and the tool, in one run:

1. What a call adds on a small particle: zandry.measure on a 64 x 64 array
   holding a disc of radius 8 (the default request: 50 steps, three methods,
   the area), against the core's own time for the same request, the same
   image read once and measured by the tool's MeasureParticle in a C++ loop
   (zandry_measure_particle_timing; the block copy it needs per call is not
   timed). Rounds of each take turns; each round's median, then the median
   of the rounds.
2. Every particle of the 4096 x 4096 powder image (2000 particles):
   zandry.measure_all on its path, and on it read as an array beforehand,
   against zandry-measure --all (the whole process, its table to
   /dev/null), taking turns, on every core and on one.

    /usr/bin/python3 bench/python_module.py [BUILD_DIR]     (default build/)

ROUNDS (default 7) and REPS (calls per round, default 2000) in the
environment change the counts.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np

BUILD = Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve()
sys.path.insert(0, str(BUILD / "python"))
import zandry  # noqa: E402

MEASURE = BUILD / "zandry-measure"
SAMPLEGEN = BUILD / "zandry-samplegen"
CORE_TIMING = BUILD / "zandry_measure_particle_timing"
ROUNDS = int(os.environ.get("ROUNDS", "7"))
REPS = int(os.environ.get("REPS", "2000"))


def read_bmp8(path):
    """An uncompressed 8-bit bitmap's indexes, rows from the top."""
    data = Path(path).read_bytes()
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little", signed=True)
    height = int.from_bytes(data[22:26], "little", signed=True)
    stride = (width + 3) // 4 * 4
    rows = np.frombuffer(data, np.uint8, stride * abs(height), offset).reshape(abs(height), stride)
    rows = rows[:, :width]
    return np.ascontiguousarray(rows[::-1] if height > 0 else rows)


def per_call_us(call, reps):
    """The median of reps timed calls, in microseconds."""
    times = []
    for _ in range(reps):
        start = time.perf_counter_ns()
        call()
        times.append(time.perf_counter_ns() - start)
    return statistics.median(times) / 1000


def core_us(path, seed, reps):
    out = subprocess.run([CORE_TIMING, str(reps), path, "--seed", f"{seed[0]},{seed[1]}"],
                         check=True, capture_output=True, text=True).stdout
    return float(out.split()[0])


def small_particle(work):
    path = str(work / "disc.bmp")
    subprocess.run([SAMPLEGEN, "disc", "8", "64", path], check=True)
    image = read_bmp8(path)
    seed = (32, 32)
    m = zandry.measure(image, seed)
    print(f"small particle: disc of radius 8 in 64 x 64, {len(m.contour)} contour points, "
          f"{len(m.steps)} steps, three methods and the area")
    # The same request as measure() makes, without the keyword checks.
    words = ["image", "--seed", "32,32", "--limits", "0.0,0.5,50", "--spacing", "even",
             "--methods", "hybrid,box,mass"]

    def read_all():
        r = zandry.measure(image, seed)
        return r.contour, r.steps_px, r.hybrid, r.boxes, r.mass

    ways = {
        "core (MeasureParticle, C++)": lambda: core_us(path, seed, REPS),
        "zandry.measure(array, seed)": lambda: per_call_us(lambda: zandry.measure(image, seed), REPS),
        "  the extension alone": lambda: per_call_us(
            lambda: zandry._zandry._measure(image, words, False, "array"), REPS),
        "  with its arrays read": lambda: per_call_us(read_all, REPS),
        "zandry.measure(path, seed)": lambda: per_call_us(lambda: zandry.measure(path, seed), REPS),
    }
    rounds = {name: [] for name in ways}
    for _ in range(ROUNDS):
        for name, way in ways.items():
            rounds[name].append(way())
    core = statistics.median(rounds["core (MeasureParticle, C++)"])
    print(f"{'per call, us':32} {'median':>8} {'spread':>15} {'beyond core':>12}")
    for name, values in rounds.items():
        med = statistics.median(values)
        beyond = "" if name.startswith("core") else f"{med - core:12.1f}"
        print(f"{name:32} {med:8.1f} {min(values):7.1f}-{max(values):<7.1f} {beyond}")


def whole_image(work):
    path = str(work / "powder.bmp")
    subprocess.run([SAMPLEGEN, "powder", "2000", "4096", "1", path], check=True)
    image = read_bmp8(path)
    rows = len(zandry.measure_all(path)["particle"])
    table = subprocess.run([MEASURE, path, "--all"], check=True, capture_output=True).stdout
    assert table.count(b"\n") == rows + 1, "the module's table and the tool's differ in length"
    print(f"\npowder: 4096 x 4096, {rows} particles measured, default request (suggested ranges)")
    print(f"{'seconds':40} {'median':>8} {'spread':>15} {'module/tool':>12}")
    for threads in (None, 1):
        jobs = [] if threads is None else ["-j", str(threads)]
        ways = {
            "zandry-measure --all": lambda: run_tool([MEASURE, path, "--all", *jobs]),
            "zandry.measure_all(path)": lambda: timed(lambda: zandry.measure_all(path, threads=threads)),
            "zandry.measure_all(array)": lambda: timed(lambda: zandry.measure_all(image, threads=threads)),
        }
        runs = {name: [] for name in ways}
        for _ in range(ROUNDS):
            for name, way in ways.items():
                runs[name].append(way())
        tool = statistics.median(runs["zandry-measure --all"])
        for name, values in runs.items():
            med = statistics.median(values)
            label = f"{name} ({'every core' if threads is None else 'one thread'})"
            ratio = "" if name.startswith("zandry-measure") else f"{med / tool:12.3f}"
            print(f"{label:40} {med:8.4f} {min(values):7.4f}-{max(values):<7.4f} {ratio}")


def timed(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def run_tool(command):
    return timed(lambda: subprocess.run(command, check=True, stdout=subprocess.DEVNULL))


def main():
    for program in (MEASURE, SAMPLEGEN, CORE_TIMING):
        if not program.exists():
            sys.exit(f"build {program} first (cmake --build --preset release)")
    print(f"cores: {os.cpu_count()}, load average before: {os.getloadavg()[0]:.2f}")
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        small_particle(work)
        whole_image(work)
    print(f"load average after: {os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main()
