"""The interpreter is released while measuring: two threads at once take
about the time of one."""

import os
import threading
import time

import zandry
from conftest import samplegen, write_bmp


def test_two_threads_take_under_one_and_a_half_times_one(tmp_path):
    path = tmp_path / "koch.bmp"
    samplegen("koch", 6, 2048, path)
    seed = tuple(int(v) for v in zandry.particles(path)[0][["seed_x", "seed_y"]])
    # Each measurement on one core; the image is read from the page cache.
    rounds = 12

    def work():
        for _ in range(rounds):
            zandry.measure(path, seed, limits=(0.0, 0.5, 2000), threads=1)

    def timed(threads):
        workers = [threading.Thread(target=work) for _ in range(threads)]
        start = time.perf_counter()
        for w in workers:
            w.start()
        for w in workers:
            w.join()
        return time.perf_counter() - start

    work()  # warm: the file in the cache, the buffers grown
    one = min(timed(1) for _ in range(2))
    two = min(timed(2) for _ in range(2))
    assert one > 0.1, "too little work for a stable ratio"
    assert two < 1.5 * one, f"one thread {one:.3f} s, two at once {two:.3f} s"


def test_threads_reading_other_images_leave_standard_error_as_it_was(tmp_path, blob):
    # The image readers' own warnings are kept off standard error while
    # each image is read; threads doing so at once share the one descriptor.
    path = tmp_path / "grey.bmp"
    write_bmp(path, blob, indexed=False)  # 24-bit: read by the image readers
    before = os.fstat(2)

    def work():
        for _ in range(40):
            zandry.measure(path, (60, 45), methods=(), area=False)

    workers = [threading.Thread(target=work) for _ in range(4)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    after = os.fstat(2)
    assert (after.st_dev, after.st_ino) == (before.st_dev, before.st_ino)
