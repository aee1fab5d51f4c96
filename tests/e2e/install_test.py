# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed layout: an install of the installed build into a fresh DESTDIR (or a tree laid out
already, such as an unpacked package) has every file in its standard place, passes the desktop's
and the manual's validators, and the program there reads its own help file."""

import configparser
import gzip
import os
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from PIL import Image

import harness

BUILD_VARIABLE = "TESSORA_E2E_INSTALLED_BUILD"
TREE_VARIABLE = "TESSORA_E2E_INSTALLED_TREE"
RESOURCES = harness.SOURCE_DIR / "resources"
HELP_FILE = "share/tessora/Tessora.HLP"
MANUAL_FOLDERS = ("man/man1", "man/ru/man1")


def run(*command):
    return subprocess.run(command, capture_output=True, text=True)


def read_desktop_entry(path):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str  # keys are case-sensitive
    entry.read(path, encoding="utf-8")
    return entry["Desktop Entry"]


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        tree = os.environ.get(TREE_VARIABLE)
        if tree:
            cls.staging = None
            root = Path(tree)
        else:
            cls.staging = cls.stage_installed_build()
            root = Path(cls.staging.name)
        programs = [p for p in root.rglob("tessora") if p.parent.name == "bin"]
        if len(programs) != 1:
            raise RuntimeError(f"expected one bin/tessora in {root}, found {programs}")
        cls.staged_prefix = programs[0].parents[1]
        # The prefix the program was built for, which the tree only stages under.
        cls.prefix = Path("/") / cls.staged_prefix.relative_to(root)

    @staticmethod
    def stage_installed_build():
        build = os.environ.get(BUILD_VARIABLE)
        if not build or not (Path(build) / "cmake_install.cmake").exists():
            raise RuntimeError(f"{BUILD_VARIABLE}={build} is no configured build tree: "
                               "configure and build the 'installed' preset (scripts/test.sh does), "
                               f"or name a laid-out tree in {TREE_VARIABLE}")
        staging = tempfile.TemporaryDirectory(prefix="tessora-install-")
        staged = run("env", f"DESTDIR={staging.name}", "cmake", "--install", build)
        if staged.returncode != 0:
            staging.cleanup()
            raise RuntimeError(f"cmake --install failed:\n{staged.stdout}{staged.stderr}")
        return staging

    @classmethod
    def tearDownClass(cls):
        if cls.staging:
            cls.staging.cleanup()

    def installed(self, relative):
        return self.staged_prefix / relative

    def installed_desktop_entries(self):
        folder = self.installed("share/applications")
        entries = [folder / path.name for path in RESOURCES.glob("*.desktop")]
        self.assertTrue(entries, "the source tree has no desktop entry")
        return entries

    def installed_metainfo(self):
        folder = self.installed("share/metainfo")
        files = [folder / path.name for path in RESOURCES.glob("*.metainfo.xml")]
        self.assertTrue(files, "the source tree has no metainfo")
        return files

    def test_every_file_is_in_its_standard_place(self):
        self.assertTrue(os.access(self.installed("bin/tessora"), os.X_OK))
        self.assertEqual(self.installed(HELP_FILE).read_bytes(),
                         (RESOURCES / "help/Tessora.HLP").read_bytes())
        for path in self.installed_desktop_entries() + self.installed_metainfo():
            self.assertTrue(path.is_file(), f"{path} missing")
        icons = sorted(RESOURCES.glob("icons/hicolor/*/*.png"))
        self.assertTrue(icons, "the source tree has no theme icons")
        for icon in icons:
            size = icon.parent.name
            with self.subTest(size=size):
                installed = self.installed(f"share/icons/hicolor/{size}/apps/{icon.name}")
                with Image.open(installed) as image:
                    self.assertEqual("{}x{}".format(*image.size), size)

    def test_desktop_entry_passes_its_validator_and_names_what_is_installed(self):
        for path in self.installed_desktop_entries():
            checked = run("desktop-file-validate", str(path))
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
            entry = read_desktop_entry(path)
            self.assertEqual(entry["Exec"].split()[0], "tessora")
            icon = entry["Icon"]
            self.assertTrue(list(self.installed("share/icons/hicolor").glob(f"*/apps/{icon}.png")),
                            f"no theme icon named {icon}")
            for kind in ("image/vnd.microsoft.icon", "image/x-win-bitmap"):
                self.assertIn(kind, entry["MimeType"].split(";"))

    def test_metainfo_passes_its_validator_and_launches_the_desktop_entry(self):
        entries = {path.name for path in self.installed_desktop_entries()}
        for path in self.installed_metainfo():
            checked = run("appstreamcli", "validate", "--no-net", str(path))
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
            launchable = ElementTree.parse(path).getroot().find("launchable[@type='desktop-id']")
            self.assertIsNotNone(launchable)
            self.assertIn(launchable.text, entries)

    def assert_manual_page_checks_and_names(self, page, help_file):
        """The page passes the manual checker and names help_file (where the path may break, its
        source marks the break points)."""
        text = (gzip.decompress if page.suffix == ".gz" else bytes)(page.read_bytes()).decode()
        self.assertIn(str(help_file), text.replace("\\:", "").replace("\\%", ""))
        checked = subprocess.run(
            ["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", str(page)],
            capture_output=True, text=True, env={**os.environ, "MANWIDTH": "80"})
        self.assertEqual((checked.returncode, checked.stderr), (0, ""))

    def test_manual_pages_pass_the_manual_checker_and_name_the_installed_help_file(self):
        for folder in MANUAL_FOLDERS:
            with self.subTest(folder=folder):
                # A package compresses its manual pages.
                pages = list(self.installed(f"share/{folder}").glob("tessora.1*"))
                self.assertEqual(len(pages), 1, f"expected one tessora.1 in {folder}: {pages}")
                self.assert_manual_page_checks_and_names(pages[0], self.prefix / HELP_FILE)

    def test_manual_pages_of_a_deep_install_prefix_pass_the_manual_checker(self):
        # A tree cloned deep down installs its test build deep down too: the help file's path is
        # then far wider than a line.
        with tempfile.TemporaryDirectory(prefix="tessora-deep-") as scratch:
            prefix = Path(scratch).joinpath(
                "home", "someone-with-a-long-name", "projects", "desktop-applications",
                "icon-editors", "tessora-working-copy-of-the-feature-branch", "build",
                "installed", "prefix")
            build = Path(scratch) / "build"
            configured = run("cmake", "-S", str(harness.SOURCE_DIR), "-B", str(build),
                             "-G", "Ninja", f"-DCMAKE_INSTALL_PREFIX={prefix}",
                             "-DTESSORA_BUILD_TESTS=OFF", "-DTESSORA_BUILD_BENCHMARKS=OFF")
            self.assertEqual(configured.returncode, 0, configured.stdout + configured.stderr)
            for folder in MANUAL_FOLDERS:
                with self.subTest(folder=folder):
                    # The pages are made when the build is configured.
                    page = build / folder / "tessora.1"
                    self.assert_manual_page_checks_and_names(page, prefix / HELP_FILE)

    def test_program_reads_the_installed_help_file(self):
        program = self.installed("bin/tessora").read_bytes()
        installed_help = f"{self.prefix}/{HELP_FILE}".encode()
        self.assertIn(installed_help + b"\0", program)
        self.assertNotIn(str(RESOURCES / "help/Tessora.HLP").encode(), program)


if __name__ == "__main__":
    unittest.main()
