"""Fractal dimension of particle outlines, measured as zandry-measure measures them.

    import zandry
    m = zandry.measure(image, (120, 85))        # a 2-D uint8/uint16/bool array or a path
    m.perimeter, m.feret, m.steps_px, m.hybrid  # numbers and numpy arrays
    m.save("particle.gra")                      # the file zandry-measure -o writes
    table = zandry.measure_all([image, "b.png"])  # the columns of zandry-measure --all
    pandas.DataFrame(table)

Arrays have their rows from the top (as scikit-image and imageio give them)
and any strides. A two-valued array is measured by its values (bool: True is
255, the particle, and False 0); any other array, like any image without
colour indexes, becomes two-valued through the threshold: particle 255 where
the value is above the level (at or below it with dark_particles), else 0.
Seeds are (x, y): the column from the left, the row from the top.

Errors raise ValueError (nothing to measure, bad options, images that cannot
be measured), TypeError (wrong kinds of argument) or OSError (files), with
zandry-measure's own text.
"""

import os
from numbers import Integral, Real

import numpy as np

from . import _zandry
from ._zandry import Measurement

__all__ = ["measure", "measure_all", "particles", "load", "Measurement"]
__version__ = _zandry.__version__

_METHODS = ("hybrid", "box", "mass")


def _is_path(image):
    return isinstance(image, (str, os.PathLike))


def _image(image):
    """A path as text, or the array with its values in the machine's byte order."""
    if _is_path(image):
        path = os.fspath(image)
        if isinstance(path, bytes):
            path = os.fsdecode(path)
        return path
    if not isinstance(image, np.ndarray):
        raise TypeError("image is a 2-D numpy array or a path, not " + type(image).__name__)
    if not image.dtype.isnative:
        image = image.astype(image.dtype.newbyteorder("="))
    return image


def _integer(value, what):
    if isinstance(value, bool) or not isinstance(value, Integral):
        raise TypeError(f"{what} is a whole number, not {type(value).__name__}")
    return int(value)


def _words(particle, limits, spacing, methods, area, fits, threshold, dark_particles, threads):
    """The zandry-measure options of a request (after the image and the seed)."""
    words = []
    if particle is not None:
        words += ["--particle", str(_integer(particle, "particle"))]
    try:
        low, high, steps = limits
    except (TypeError, ValueError):
        raise TypeError("limits is (MIN, MAX, STEPS), e.g. (0.0, 0.5, 50)") from None
    for v in (low, high):
        if isinstance(v, bool) or not isinstance(v, Real):
            raise TypeError("limits is (MIN, MAX, STEPS), e.g. (0.0, 0.5, 50)")
    words += ["--limits", f"{float(low)!r},{float(high)!r},{_integer(steps, 'the number of steps')}"]
    if spacing not in ("linear", "log"):
        raise ValueError(f"spacing is 'linear' or 'log', not {spacing!r}")
    words += ["--spacing", "even" if spacing == "linear" else "log"]
    if isinstance(methods, str):
        methods = (methods,)
    methods = tuple(methods)
    for word in methods:
        if word not in _METHODS:
            raise ValueError(f"methods is a tuple of 'hybrid', 'box' and 'mass', not containing {word!r}")
    words += ["--methods", ",".join(methods) if methods else "none"]
    if not area:
        words.append("--no-area")
    fits = tuple(fits)
    if fits and isinstance(fits[0], Integral):
        fits = (fits,)  # one (FROM, TO)
    for fit in fits:
        try:
            start, end = fit
        except (TypeError, ValueError):
            raise TypeError("fits is a tuple of at most two (FROM, TO) step ranges") from None
        words += ["--fit", f"{_integer(start, 'a fit range end')}:{_integer(end, 'a fit range end')}"]
    # An array of two values is measured by them unless a threshold is asked for.
    threshold_asked = threshold != "otsu" or bool(dark_particles)
    if threshold != "otsu":
        words += ["--threshold", str(_integer(threshold, "threshold (or 'otsu')"))]
    if dark_particles:
        words.append("--dark-particles")
    if threads is not None:
        words += ["-j", str(_integer(threads, "threads"))]
    return words, threshold_asked


def measure(image, seed, *, particle=None, limits=(0.0, 0.5, 50), spacing="linear",
            methods=("hybrid", "box", "mass"), area=True, fits=(), threshold="otsu",
            dark_particles=False, threads=None):
    """Measures the particle under the seed pixel (x, y) as ``zandry-measure --seed`` does.

    image: a 2-D numpy array (uint8, uint16 or bool; rows from the top) or a
    path, read exactly as zandry-measure reads it. particle: the particle's
    pixel value (default: the seed pixel's). limits: (MIN, MAX, STEPS), the
    step limits as fractions of the Feret diameter and their number,
    corrected as the tool corrects them. spacing: 'linear' or 'log'. methods:
    some of 'hybrid', 'box', 'mass'. area: whether the area is computed.
    fits: up to two (FROM, TO) step ranges, lines 1 and 2 on every method
    measured. threshold: 'otsu' or a grey level for images without colour
    indexes; dark_particles: the particle is at or below the level. threads:
    threads for one large particle (default: as many as pay).
    """
    image = _image(image)
    try:
        x, y = seed
    except (TypeError, ValueError):
        raise TypeError("seed is (x, y): the column from the left and the row from the top") from None
    x, y = _integer(x, "seed x"), _integer(y, "seed y")
    words, asked = _words(particle, limits, spacing, methods, area, fits, threshold, dark_particles, threads)
    name = image if isinstance(image, str) else "array"
    # The image is given apart: the options' own image is a placeholder.
    return _zandry._measure(image, ["image", "--seed", f"{x},{y}"] + words, asked, name)


def particles(image, particle=255, min_pixels=10):
    """The particles ``zandry-measure --all`` would measure, without measuring them.

    A numpy structured array, one row per 4-connected region of the particle
    value of at least min_pixels pixels, in the table's order (seeds by row
    from the top, then by column): particle (numbered from 1), seed_x,
    seed_y, left, top, width, height, pixels, touches_border.
    """
    image = _image(image)
    name = image if isinstance(image, str) else "array"
    words = ["--all", "image", "--particle", str(_integer(particle, "particle")),
             "--min-pixels", str(_integer(min_pixels, "min_pixels"))]
    return _zandry._particles(image, words, False, name)


def measure_all(images, *, particle=None, limits=(0.0, 0.5, 50), spacing="linear",
                methods=("hybrid", "box", "mass"), area=True, fits=(), threshold="otsu",
                dark_particles=False, threads=None, min_pixels=10):
    """Measures every particle of every image as ``zandry-measure --all`` does.

    images: one image or a sequence of them (arrays or paths, as measure
    takes them), or a dict from names to images. Returns a dict of numpy
    columns named as --all's CSV header, with its rows in its order and its
    values (``pandas.DataFrame(result)`` gives the table): file (the path,
    the dict's name, or "<array N>" for the N-th image of a sequence),
    whole numbers as int64, the figures as float32 (NaN where the CSV field
    is empty or nan). Without fits, the suggested range of every method is
    given (the *_auto columns), as with --all. particle: the particle value
    (default 255); min_pixels: smaller particles are skipped; threads: the
    particles measured side by side (default: one per core). An image that
    cannot be measured raises, with the tool's line for every such image.
    """
    if isinstance(images, dict):
        named = [(str(name), _image(image)) for name, image in images.items()]
    else:
        if _is_path(images) or isinstance(images, np.ndarray):
            images = [images]
        named = []
        for i, image in enumerate(images):
            image = _image(image)
            named.append((image if isinstance(image, str) else f"<array {i}>", image))
    words, asked = _words(particle, limits, spacing, methods, area, fits, threshold, dark_particles, threads)
    words += ["--min-pixels", str(_integer(min_pixels, "min_pixels"))]
    # The table's options are those of --all.
    return _zandry._measure_all(named, ["--all", "image"] + words, asked)


def load(path):
    """Reads a graph file (``*.gra``) into a Measurement.

    A file has no image: its contour and bbox are given in the contour's own
    box (left and top 0).
    """
    if not _is_path(path):
        raise TypeError(f"path is a path, not {type(path).__name__}")
    return _zandry.load(_image(path))
