"""Refusals raise with the reason, in the tool's words where the tool has them."""

import numpy as np
import pytest

import zandry
from conftest import run_measure, write_bmp


def tool_line(*args):
    """zandry-measure's one line on standard error, without its name."""
    status, _, err = run_measure(*args)
    assert status != 0
    line = err.strip()
    assert line.startswith("zandry-measure: ")
    return line[len("zandry-measure: "):]


def test_arrays_of_other_kinds_raise(blob):
    with pytest.raises(TypeError, match="uint8, uint16 or bool, not float64"):
        zandry.measure(blob.astype(np.float64), (60, 45))
    with pytest.raises(TypeError, match="uint8, uint16 or bool, not int32"):
        zandry.measure_all([blob.astype(np.int32)])
    with pytest.raises(ValueError, match="2-D .* not 3-D"):
        zandry.measure(np.stack([blob] * 3, axis=2), (60, 45))
    with pytest.raises(ValueError, match="empty"):
        zandry.particles(blob[:0])
    with pytest.raises(TypeError, match="numpy array or a path, not list"):
        zandry.measure(blob.tolist(), (60, 45))


@pytest.mark.parametrize("seed,words", [
    ((120, 10), []),         # one column past the right edge
    ((5, -1), []),           # above the top row
    ((2, 2), ["--particle", "255"]),  # on the background
    ((60, 45), ["--particle", "7"]),
])
def test_seeds_raise_with_the_tools_line(tmp_path, blob, seed, words):
    path = tmp_path / "blob.bmp"
    write_bmp(path, blob)
    expected = tool_line(path, "--seed", f"{seed[0]},{seed[1]}", *words)
    particle = int(words[1]) if words else None
    for image in (path, blob):
        with pytest.raises(ValueError) as raised:
            zandry.measure(image, seed, particle=particle)
        assert str(raised.value) == expected


def test_files_raise_with_the_tools_line(tmp_path, blob):
    missing = tmp_path / "missing.bmp"
    with pytest.raises(OSError) as raised:
        zandry.measure(missing, (1, 1))
    assert str(raised.value) == tool_line(missing, "--seed", "1,1")
    with pytest.raises(OSError) as raised:
        zandry.measure_all([missing])
    assert str(raised.value) == tool_line(missing, "--all")
    damaged = tmp_path / "damaged.bmp"
    write_bmp(damaged, blob)
    damaged.write_bytes(damaged.read_bytes()[:200])
    with pytest.raises(ValueError) as raised:
        zandry.measure(damaged, (1, 1))
    assert str(raised.value) == tool_line(damaged, "--seed", "1,1")
    with pytest.raises(ValueError, match="not a graph file"):
        zandry.load(damaged)
    with pytest.raises(OSError, match="cannot write"):
        zandry.measure(blob, (60, 45)).save(tmp_path / "no such directory" / "a.gra")


def test_options_raise_with_the_tools_line(blob):
    with pytest.raises(ValueError) as raised:
        zandry.measure(blob, (60, 45), fits=((5, 2),))
    assert str(raised.value) == tool_line("x.bmp", "--seed", "1,1", "--fit", "5:2")
    with pytest.raises(ValueError) as raised:
        zandry.measure(blob, (60, 45), threads=0)
    assert str(raised.value) == tool_line("x.bmp", "--seed", "1,1", "-j", "0")
    with pytest.raises(ValueError, match="'hybrid', 'box' and 'mass'"):
        zandry.measure(blob, (60, 45), methods=("walk",))
    with pytest.raises(TypeError, match="seed is"):
        zandry.measure(blob, 60)
    with pytest.raises(ValueError, match="above the image's scale of 0-255"):
        zandry.measure(blob * 0 + np.arange(120, dtype=np.uint8), (60, 45), threshold=300)


@pytest.mark.parametrize("dtype,shape", [
    (np.uint8, (40000, 40000)),   # two-valued: over the budget a bitmap has
    (np.uint8, (50000, 50000)),   # more than any block can hold
    (np.uint16, (50000, 50000)),
    (np.bool_, (50000, 50000)),
])
def test_arrays_over_the_pixel_budget_raise_with_their_size(dtype, shape):
    # Broadcast: the size without the memory.
    image = np.broadcast_to(np.zeros(1, dtype), shape)
    size = f"{shape[0]} x {shape[1]} = {shape[0] * shape[1]} pixels"
    with pytest.raises(ValueError, match=f"^array: the image has {size}.*--max-pixels"):
        zandry.measure(image, (1, 1))
    with pytest.raises(ValueError, match=f"^<array 0>: the image has {size}.*--max-pixels"):
        zandry.measure_all([image])
    with pytest.raises(ValueError, match=f"the image has {size}"):
        zandry.measure(image, (1, 1), threshold=0)
