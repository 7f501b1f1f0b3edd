"""Many images on a local Dask cluster: measure_all mapped over them with
dask.bag, the tables joined, gives zandry-measure --all's table on the same
files, row for row."""

import logging
from pathlib import Path

import numpy as np
import pytest

import zandry
from conftest import read_csv_columns, run_measure, samplegen

try:
    import dask.bag as db
    import distributed
except ImportError:
    db = distributed = None

# Skipped test by test, so that pytest still collects them (a module skipped
# whole counts as no tests at all). Debian's tornado warns about its own event
# loop as the cluster starts.
pytestmark = [pytest.mark.skipif(distributed is None, reason="dask and distributed are not installed"),
              pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")]


def measure_batch(paths):
    """One table for a partition's images; the partition's only element."""
    return [zandry.measure_all(list(paths), threads=1)]


def join(tables):
    return {name: np.concatenate([t[name] for t in tables]) for name in tables[0]}


@pytest.fixture(scope="module")
def images(tmp_path_factory):
    folder = tmp_path_factory.mktemp("images")
    paths = []
    for i in range(20):
        # Sizes and counts differ, so the partitions' tables differ in length.
        path = folder / f"powder-{i:02d}.bmp"
        samplegen("powder", 20 + 3 * i, 320 + 16 * (i % 5), i + 1, path)
        paths.append(str(path))
    return paths


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    # Two worker processes of one thread: the module is imported and the
    # tables pickled as on a real cluster. Only the loopback is listened on.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                                  dashboard_address=None, silence_logs=logging.ERROR,
                                  local_directory=str(tmp_path_factory.mktemp("dask"))) as cluster, \
            distributed.Client(cluster) as client:
        yield client


def test_cluster_table_is_the_tools_table(client, images):
    tables = db.from_sequence(images, partition_size=3).map_partitions(measure_batch).compute()
    assert len(tables) == 7
    joined = join(tables)

    status, out, err = run_measure(*images, "--all")
    assert status == 0, err
    expected = read_csv_columns(out)
    assert len(expected["particle"]) > 20 * 15
    assert list(joined) == list(expected)
    assert list(joined["file"]) == expected["file"]
    for name, values in expected.items():
        if name != "file":
            assert joined[name].dtype == values.dtype, name
            np.testing.assert_array_equal(joined[name], values, err_msg=name)


def test_cluster_runs_the_options_and_reports_a_bad_image(client, images, tmp_path):
    # Options travel with the mapped function; a file that cannot be read
    # comes back as the module's error, raised where its result is asked for.
    bad = tmp_path / "cut.bmp"
    bad.write_bytes(Path(images[0]).read_bytes()[:100])
    options = dict(methods=("box",), fits=((0, 10),), min_pixels=30, threads=1)
    futures = client.map(lambda p: zandry.measure_all([p], **options), [images[3], str(bad)])
    table = futures[0].result()
    status, out, err = run_measure(images[3], "--all", "--methods", "box", "--fit", "0:10",
                                   "--min-pixels", "30")
    assert status == 0, err
    expected = read_csv_columns(out)
    for name, values in expected.items():
        np.testing.assert_array_equal(np.asarray(table[name]), np.asarray(values), err_msg=name)
    status, _, err = run_measure(bad, "--all")
    assert status != 0
    with pytest.raises(ValueError) as raised:
        futures[1].result()
    assert err.strip().removeprefix("zandry-measure: ") in str(raised.value)
