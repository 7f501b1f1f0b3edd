"""Builds the extension _zandry with CMake from the project around this
directory and puts it, with the image readers' module it loads, into the
package (see pyproject.toml)."""

import os
import re
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(Zandry VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        package = Path(self.get_ext_fullpath(ext.name)).resolve().parent
        build = Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(4, os.cpu_count() or 1)))
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DZANDRY_PYTHON=ON", "-DZANDRY_BUILD_GUI=OFF", "-DZANDRY_BUILD_TESTS=OFF",
                        "-DZANDRY_BUILD_BENCH=OFF", f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "_zandry", "-j", jobs], check=True)
        subprocess.run(["cmake", "--install", str(build), "--component", "python",
                        "--prefix", str(package.parent)], check=True)


setup(
    version=project_version(),
    ext_modules=[Extension("zandry._zandry", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
