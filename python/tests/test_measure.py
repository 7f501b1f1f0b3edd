"""One particle: the module's graph file against zandry-measure's, byte for byte."""

import json
import pickle

import numpy as np
import pytest

import zandry
from conftest import SAMPLES, run_measure, write_bmp

# The module's keywords and the same request on the command line.
REQUESTS = [
    ({}, []),
    (dict(limits=(0.05, 0.4, 30), spacing="log", methods=("box", "mass"), area=False, fits=((0, 12), (8, 25))),
     ["--limits", "0.05,0.4,30", "--spacing", "log", "--methods", "box,mass", "--no-area",
      "--fit", "0:12", "--fit", "8:25"]),
    (dict(limits=(0.9, -1, 9000), methods=("hybrid",), fits=((3, 40),)),
     ["--limits", "0.9,-1,9000", "--methods", "hybrid", "--fit", "3:40"]),
]


def seed_of(path):
    first = zandry.particles(path)[0]
    return int(first["seed_x"]), int(first["seed_y"])


def cli_graph(tmp_path, image, seed, words):
    out = tmp_path / "cli.gra"
    status, _, err = run_measure(image, "--seed", f"{seed[0]},{seed[1]}", "-o", out, *words)
    assert status == 0, err
    return out.read_bytes()


def module_graph(tmp_path, measurement):
    out = tmp_path / "module.gra"
    measurement.save(out)
    return out.read_bytes()


@pytest.mark.parametrize("sample", sorted(SAMPLES.glob("*.bmp")), ids=lambda p: p.name)
@pytest.mark.parametrize("keywords,words", REQUESTS)
def test_save_equals_the_tool_on_the_samples(tmp_path, sample, keywords, words):
    seed = seed_of(sample)
    m = zandry.measure(sample, seed, **keywords)
    assert module_graph(tmp_path, m) == cli_graph(tmp_path, sample, seed, words)


def test_measurement_fields_agree_with_the_record(tmp_path):
    sample = SAMPLES / "koch4.bmp"
    seed = seed_of(sample)
    m = zandry.measure(sample, seed, fits=((0, 20),))
    box = zandry.particles(sample)[0]
    # The contour lies on the particle, x and y from the image's top-left.
    assert m.contour.dtype == np.int32 and m.contour.shape == (m.contour.shape[0], 2)
    assert list(m.bbox) == [box["left"], box["top"], box["width"], box["height"]]
    assert m.contour[:, 0].min() == box["left"] and m.contour[:, 1].min() == box["top"]
    assert m.contour[:, 0].max() == box["left"] + box["width"] - 1
    assert m.contour[:, 1].max() == box["top"] + box["height"] - 1
    assert m.pixels == box["pixels"]
    np.testing.assert_array_equal(m.steps_px, (m.steps.astype(np.float64) * m.feret).astype(np.float32))
    assert [f["method"] for f in m.fits] == ["hybrid", "box", "mass"]
    assert all(f["fitted"] and f["from"] == 0 and f["to"] == 20 for f in m.fits)
    # The record read back is the same record.
    cli_graph(tmp_path, sample, seed, ["--fit", "0:20"])
    loaded = zandry.load(tmp_path / "cli.gra")
    for name in ("steps", "hybrid", "boxes", "mass"):
        np.testing.assert_array_equal(getattr(loaded, name), getattr(m, name))
    np.testing.assert_array_equal(loaded.contour - loaded.bbox[:2], m.contour - m.bbox[:2])
    assert loaded.fits == m.fits and not loaded.placed
    assert module_graph(tmp_path, loaded) == (tmp_path / "cli.gra").read_bytes()
    again = pickle.loads(pickle.dumps(m))
    np.testing.assert_array_equal(again.contour, m.contour)
    assert module_graph(tmp_path, again) == (tmp_path / "cli.gra").read_bytes()


def test_methods_not_measured_are_none():
    sample = SAMPLES / "disc.bmp"
    m = zandry.measure(sample, seed_of(sample), methods=("box",), area=False)
    assert m.hybrid is None and m.mass is None and m.pixels is None
    assert m.boxes.dtype == np.float32 and len(m.boxes) == len(m.steps)
    assert list(m.suggested) == ["box"] and len(m.local_dimension["box"]) == len(m.steps)


def test_suggested_range_is_the_tools(tmp_path):
    sample = SAMPLES / "koch4.bmp"
    seed = seed_of(sample)
    m = zandry.measure(sample, seed, limits=(0.0, 0.5, 200))
    status, out, err = run_measure(sample, "--seed", f"{seed[0]},{seed[1]}", "--limits", "0,0.5,200",
                                   "--fit", "auto", "--format", "json")
    assert status == 0, err
    report = json.loads(out)
    for method, range_ in report["suggested"].items():
        mine = m.suggested[method]
        if range_["fd"] is None:
            assert mine is None
            continue
        assert (mine["from"], mine["to"]) == (range_["from"], range_["to"])
        assert mine["fd"] == pytest.approx(range_["fd"], rel=1e-6)
    for method, values in report["localDimension"].items():
        expected = np.array([np.nan if v is None else v for v in values])
        np.testing.assert_allclose(m.local_dimension[method], expected, rtol=1e-6)


# Views of the same pixels: strided, column-major, upside down twice.
VIEWS = {
    "every other": lambda a: np.kron(a, np.ones((2, 3), np.uint8))[::2, ::3],
    "column-major": np.asfortranarray,
    "negative strides": lambda a: a[::-1, ::-1].copy()[::-1, ::-1],
    "bool": lambda a: a == 255,
}


@pytest.mark.parametrize("view", VIEWS.values(), ids=VIEWS.keys())
def test_array_views_measure_as_the_bitmap(tmp_path, blob, view):
    path = tmp_path / "blob.bmp"
    write_bmp(path, blob)
    seed = seed_of(path)
    array = view(blob)
    assert array.shape == blob.shape
    m = zandry.measure(array, seed)
    assert module_graph(tmp_path, m) == cli_graph(tmp_path, path, seed, [])


def test_grey_arrays_go_through_the_tools_threshold(tmp_path, blob):
    # Grey levels: the tool thresholds a 24-bit bitmap (through the image
    # readers' module) with Otsu's level; uint16 levels 257 times as large
    # split the same way.
    rng = np.random.default_rng(9)
    grey = np.clip(blob * 0.6 + 50 + rng.normal(0, 12, blob.shape), 0, 255).astype(np.uint8)
    path = tmp_path / "grey.bmp"
    write_bmp(path, grey, indexed=False)
    seed = seed_of(path)
    expected = cli_graph(tmp_path, path, seed, [])
    assert module_graph(tmp_path, zandry.measure(path, seed)) == expected
    assert module_graph(tmp_path, zandry.measure(grey, seed)) == expected
    assert module_graph(tmp_path, zandry.measure(grey.astype(np.uint16) * 257, seed)) == expected
    assert module_graph(tmp_path, zandry.measure((grey.astype(np.uint16) * 257).astype(">u2"), seed)) == expected
    # A two-valued uint16 array above 8 bits: its upper value is the particle.
    two = np.where(blob == 255, 40000, 7).astype(np.uint16)
    write_bmp(path, blob)
    assert module_graph(tmp_path, zandry.measure(two, seed)) == cli_graph(tmp_path, path, seed, [])
    # Dark particles and a level, as the tool's options.
    words = ["--threshold", "120", "--dark-particles"]
    write_bmp(path, 255 - grey, indexed=False)
    dark = zandry.measure(255 - grey, seed, threshold=120, dark_particles=True)
    assert module_graph(tmp_path, dark) == cli_graph(tmp_path, path, seed, words)
