"""The notebook example of the README as a script: an image array in, the
table of its particles out through pandas, and one particle's box counts on
log-log axes with the line fitted over its suggested scaling range.

    PYTHONPATH=build/python /usr/bin/python3 python/examples/loglog_figure.py docs/images/loglog-box.png

The image is a Koch snowflake beside a powder of small particles, both made
by zandry-samplegen (ZANDRY_SAMPLEGEN, default build/zandry-samplegen) and
read as arrays with Pillow, as a microscope image would be.
"""

import os
import subprocess
import sys
import tempfile
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt
import numpy as np
import pandas as pd
from PIL import Image

import zandry

ROOT = Path(__file__).resolve().parents[2]
SAMPLEGEN = os.environ.get("ZANDRY_SAMPLEGEN", str(ROOT / "build" / "zandry-samplegen"))


def sample(*args):
    """A generated sample as a 2-D uint8 array, rows from the top."""
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "sample.bmp"
        subprocess.run([SAMPLEGEN, *map(str, args), path], check=True)
        return np.asarray(Image.open(path))


def main(out):
    image = np.hstack([sample("koch", 6, 1024), sample("powder", 80, 1024, 3)])

    # Every particle: one row each, the columns of zandry-measure --all.
    options = dict(spacing="log", limits=(0.0, 0.25, 60), methods=("hybrid", "box"))
    table = pd.DataFrame(zandry.measure_all(image, **options))
    print(table[["particle", "seed_x", "seed_y", "pixels", "feret", "box_fd_auto",
                 "box_from_px_auto", "box_to_px_auto"]].sort_values("pixels").tail(5).to_string(index=False))

    # The largest particle, measured alone; its suggested range becomes line 1.
    big = table.loc[table["pixels"].idxmax()]
    seed = (int(big["seed_x"]), int(big["seed_y"]))
    m = zandry.measure(image, seed, **options)
    s = m.suggested["box"]
    m = zandry.measure(image, seed, fits=[(s["from"], s["to"])], **options)
    fit = next(f for f in m.fits if f["method"] == "box" and f["line"] == 1)
    print(f"particle at {seed}: Feret {m.feret} px, box counting FD = {fit['fd']:.3f} "
          f"± {fit['err']:.3f}, R = {fit['r']:.4f}, steps {fit['from']}-{fit['to']}")

    # The line is fitted to ln(count) against ln(step), the step as a
    # fraction of the Feret diameter; it is drawn over the steps in pixels.
    run = slice(fit["from"], fit["to"] + 1)
    line = np.exp(fit["intercept"]) * m.steps[run].astype(float) ** fit["slope"]
    fig, ax = plt.subplots(figsize=(6.4, 4.4), dpi=100)
    ax.loglog(m.steps_px, m.boxes, "o", ms=4, mfc="none", label="box counts")
    ax.loglog(m.steps_px[run], line, "-", lw=2,
              label=f"fit, steps {fit['from']}–{fit['to']}: FD = {fit['fd']:.3f} ± {fit['err']:.3f}")
    ax.set_xlabel("box side (pixels)")
    ax.set_ylabel("boxes on the outline")
    ax.set_title(f"Box counting, particle at {seed} (Feret {m.feret} px)")
    ax.grid(True, which="both", lw=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(out)
    print(f"wrote {out}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: loglog_figure.py OUT.png")
    main(sys.argv[1])
