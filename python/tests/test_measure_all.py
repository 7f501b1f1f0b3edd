"""Every particle: the module's columns against zandry-measure --all's CSV."""

import numpy as np
import pytest

import zandry
from conftest import read_csv_columns, run_measure, samplegen, write_bmp


@pytest.fixture(scope="module")
def powder(tmp_path_factory):
    path = tmp_path_factory.mktemp("powder") / "powder.bmp"
    samplegen("powder", 400, 1500, 11, path)
    return path


def assert_same_columns(mine, expected):
    assert list(mine) == list(expected)
    for name, values in expected.items():
        if name == "file":
            assert list(mine[name]) == values
        else:
            assert mine[name].dtype == values.dtype, name
            np.testing.assert_array_equal(mine[name], values, err_msg=name)


@pytest.mark.parametrize("keywords,words", [
    ({}, []),
    (dict(fits=((0, 20), (10, 40)), methods=("hybrid", "mass"), min_pixels=40, threads=3),
     ["--fit", "0:20", "--fit", "10:40", "--methods", "hybrid,mass", "--min-pixels", "40", "-j", "3"]),
])
def test_columns_equal_the_tools_csv(powder, tmp_path, keywords, words):
    status, out, err = run_measure(powder, "--all", *words)
    assert status == 0, err
    expected = read_csv_columns(out)
    assert len(expected["particle"]) > 100
    assert_same_columns(zandry.measure_all(powder, **keywords), expected)


def test_images_in_order_arrays_named(powder, tmp_path, blob):
    blob_path = tmp_path / "blob.bmp"
    write_bmp(blob_path, blob)
    status, out, err = run_measure(blob_path, powder, "--all", "--fit", "0:30", "--min-pixels", "3")
    assert status == 0, err
    expected = read_csv_columns(out)
    expected["file"] = [{str(blob_path): "<array 0>", str(powder): str(powder)}[f] for f in expected["file"]]
    assert_same_columns(zandry.measure_all([blob, powder], fits=((0, 30),), min_pixels=3), expected)
    named = zandry.measure_all({"a": blob, "b": blob_path}, fits=((0, 30),), min_pixels=3)
    assert list(dict.fromkeys(named["file"])) == ["a", "b"]
    np.testing.assert_array_equal(named["perimeter"][named["file"] == "a"],
                                  named["perimeter"][named["file"] == "b"])


def test_particles_are_the_tables_regions(powder):
    status, out, err = run_measure(powder, "--all", "--methods", "none", "--min-pixels", "25")
    assert status == 0, err
    expected = read_csv_columns(out)
    regions = zandry.particles(powder, min_pixels=25)
    for name in ("particle", "seed_x", "seed_y", "left", "top", "width", "height", "pixels", "touches_border"):
        np.testing.assert_array_equal(regions[name], expected[name], err_msg=name)


def test_a_files_scale_gives_the_tools_unit_columns(tmp_path, blob):
    # 2,000,000 pixels per metre: 2 pixels per micrometre.
    path = tmp_path / "scaled.bmp"
    write_bmp(path, blob, pixels_per_metre=2000000)
    status, out, err = run_measure(path, "--all", "--min-pixels", "3")
    assert status == 0, err
    expected = read_csv_columns(out)
    assert "perimeter_um" in expected
    mine = zandry.measure_all(path, min_pixels=3)
    assert_same_columns(mine, expected)
    np.testing.assert_array_equal(mine["feret_um"], mine["feret"] / 2.0)


def test_a_third_value_in_any_band_sends_the_array_through_the_threshold():
    # Large enough to be copied in several bands: the upper half holds 0 and
    # 255, the lower 0 and 100, so the image as a whole is not two-valued.
    image = np.zeros((2048, 1024), np.uint8)
    image[200:300, 100:300] = 255
    image[1700:1800, 600:900] = 100
    wide = zandry.measure_all(image.astype(np.uint16), threads=4)
    narrow = zandry.measure_all(image, threads=4)
    assert len(narrow["particle"]) == 2  # Otsu's level keeps both blocks
    for name in wide:
        if name != "file":
            np.testing.assert_array_equal(narrow[name], wide[name], err_msg=name)
