#!/usr/bin/python3
"""Installs Quorin into a scratch prefix and checks it the way a desktop reads it.

    check_install.py --build-dir B --stage-dir S --app-id ID --version V --description D

- exactly the expected files are installed (program, desktop entry, metainfo,
  icons, manual page, copyright, changelog), and nothing else;
- the program carries no .comment or .note section (lintian's
  binary-has-unneeded-section);
- the icons are PNGs of the size their hicolor folder promises;
- desktop-file-validate and appstreamcli's `validate` and `validate-tree`
  (--no-net --strict) pass;
- the files agree with each other and with the project: the entry starts the
  installed program and names the installed icon, the metainfo launches the
  entry, and both carry the project's version and description; the changelog's
  newest entry is version V, dated as the metainfo's newest release.

Needs cmake, readelf (binutils), desktop-file-validate (desktop-file-utils)
and appstreamcli (appstream). Exits 1 and lists every failed check.
"""

import argparse
import configparser
import email.utils
import gzip
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ICON_SIZES = (48, 64, 128, 256)


class Checks:
    def __init__(self):
        self.failures = []

    def check(self, condition, what, detail=""):
        print(("ok    " if condition else "FAIL  ") + what + (f": {detail}" if detail and not condition else ""))
        if not condition:
            self.failures.append(what)
        return condition


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def install(build_dir, stage):
    if stage.exists():
        shutil.rmtree(stage)
    env = dict(os.environ)
    env.pop("DESTDIR", None)  # would move the whole install somewhere else
    result = run(["cmake", "--install", str(build_dir), "--prefix", str(stage), "--component", "quorin"], env=env)
    if result.returncode != 0:
        sys.exit(f"FAIL  cmake --install:\n{result.stdout}{result.stderr}")


def png_size(path):
    header = path.read_bytes()[:24]
    if len(header) < 24 or header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


def read_desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str  # keys are case-sensitive
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def check_files(checks, stage, app_id):
    expected = {
        "bin/quorin",
        f"share/applications/{app_id}.desktop",
        f"share/metainfo/{app_id}.metainfo.xml",
        "share/man/man1/quorin.1.gz",
        "share/doc/quorin/copyright",
        "share/doc/quorin/changelog.gz",
    } | {f"share/icons/hicolor/{n}x{n}/apps/{app_id}.png" for n in ICON_SIZES}
    installed = {str(p.relative_to(stage)) for p in stage.rglob("*") if p.is_file() or p.is_symlink()}
    checks.check(not expected - installed, "every expected file is installed", ", ".join(sorted(expected - installed)))
    checks.check(not installed - expected, "nothing else is installed", ", ".join(sorted(installed - expected)))

    program = stage / "bin/quorin"
    checks.check(program.is_file() and os.access(program, os.X_OK), "bin/quorin is executable")
    if program.is_file():
        result = run(["readelf", "--section-headers", "--wide", str(program)])
        # "  [27] .comment  PROGBITS  ..." for each section.
        sections = {line.split("]", 1)[1].split()[0] for line in result.stdout.splitlines()
                    if line.lstrip().startswith("[") and line.split("]", 1)[1].split()}
        unneeded = sorted(sections & {".comment", ".note"})
        checks.check(result.returncode == 0 and not unneeded, "bin/quorin has no .comment or .note section",
                     result.stderr.strip() or ", ".join(unneeded))
    for n in ICON_SIZES:
        icon = stage / f"share/icons/hicolor/{n}x{n}/apps/{app_id}.png"
        if icon.is_file():
            size = png_size(icon)
            checks.check(size == (n, n), f"{n}x{n} icon is a {n} x {n} PNG", f"found {size}")
    manual = stage / "share/man/man1/quorin.1.gz"
    if manual.is_file():
        text = gzip.decompress(manual.read_bytes()).decode("utf-8", "replace")
        checks.check(text.startswith(".TH QUORIN 1") and "@" not in text, "manual page is gzipped troff with no unfilled @VAR@")
    copyright = stage / "share/doc/quorin/copyright"
    if copyright.is_file():
        text = copyright.read_text(encoding="utf-8")
        checks.check(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
                     and "\nLicense: MIT\n" in text and "Permission is hereby granted" in text,
                     "copyright is a machine-readable Debian copyright file with the MIT licence")


def check_validators(checks, desktop, metainfo):
    # Its hints count too: a missing main category, for one, leaves the entry
    # in a menu's catch-all section.
    result = run(["desktop-file-validate", str(desktop)])
    output = (result.stdout + result.stderr).strip()
    checks.check(result.returncode == 0 and not output, "desktop-file-validate passes without a remark", output)

    result = run(["appstreamcli", "validate", "--no-net", "--strict", "--explain", str(metainfo)])
    checks.check(result.returncode == 0, "appstreamcli validate --no-net --strict passes", result.stdout + result.stderr)
    # The tree check reads the metainfo together with the desktop entry it
    # launches, as a software centre would.
    stage = metainfo.parents[2]
    result = run(["appstreamcli", "validate-tree", "--no-net", "--strict", "--explain", str(stage)])
    checks.check(result.returncode == 0, "appstreamcli validate-tree --no-net --strict passes", result.stdout + result.stderr)


def check_changelog(checks, stage, version, release_date):
    path = stage / "share/doc/quorin/changelog.gz"
    if not path.is_file():
        return
    lines = gzip.decompress(path.read_bytes()).decode("utf-8", "replace").splitlines()
    first = lines[0] if lines else ""
    checks.check(first.startswith(f"quorin ({version}) "), f"changelog opens with quorin ({version})", first)
    # The newest entry ends at its first trailer line: " -- NAME <EMAIL>  DATE".
    trailer = next((line for line in lines if line.startswith(" -- ")), "")
    date = None
    if "  " in trailer[4:]:
        try:
            date = email.utils.parsedate_to_datetime(trailer[4:].split("  ", 1)[1])
        except (TypeError, ValueError):
            pass
    checks.check(date is not None, "changelog's newest entry has a trailer with a date", trailer)
    checks.check(date is not None and date.date().isoformat() == release_date,
                 "changelog's newest entry is dated as the metainfo's newest release",
                 f"{trailer} against {release_date}")


def check_agreement(checks, stage, app_id, version, description):
    desktop_path = stage / f"share/applications/{app_id}.desktop"
    entry = read_desktop_entry(desktop_path)
    exec_program = entry.get("Exec", "").split(" ")[0]
    checks.check((stage / "bin" / exec_program).is_file(), "Exec starts the installed program", entry.get("Exec"))
    checks.check(entry.get("TryExec") == exec_program, "TryExec names the same program", entry.get("TryExec"))
    checks.check(entry.get("Icon") == app_id, "Icon names the installed icon", entry.get("Icon"))
    checks.check(entry.get("Comment") == description, "Comment is the project description", entry.get("Comment"))
    checks.check(entry.get("X-Quorin-Version") == version, "X-Quorin-Version is the project version",
                 entry.get("X-Quorin-Version"))

    component = ET.parse(stage / f"share/metainfo/{app_id}.metainfo.xml").getroot()
    checks.check(component.findtext("id") == app_id, "metainfo id is the application id", component.findtext("id"))
    launchable = component.find("launchable[@type='desktop-id']")
    checks.check(launchable is not None and launchable.text == desktop_path.name,
                 "metainfo launches the installed desktop entry", None if launchable is None else launchable.text)
    binaries = [b.text for b in component.findall("provides/binary")]
    checks.check(binaries == [exec_program], "metainfo provides the installed program", str(binaries))
    release = component.find("releases/release")
    checks.check(release is not None and release.get("version") == version and bool(release.get("date")),
                 "newest metainfo release is the project version, with a date",
                 None if release is None else str(release.attrib))
    node = component.find("description")
    text = "" if node is None else " ".join("".join(node.itertext()).split())
    checks.check(description in text, "metainfo description carries the project description")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", type=Path, required=True)
    parser.add_argument("--stage-dir", type=Path, required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--description", required=True)
    args = parser.parse_args()

    missing = [tool for tool in ("cmake", "readelf", "desktop-file-validate", "appstreamcli")
               if shutil.which(tool) is None]
    if missing:
        sys.exit("FAIL  missing tools: " + ", ".join(missing) +
                 " (apt-get install binutils desktop-file-utils appstream)")

    install(args.build_dir, args.stage_dir)
    checks = Checks()
    check_files(checks, args.stage_dir, args.app_id)
    desktop = args.stage_dir / f"share/applications/{args.app_id}.desktop"
    metainfo = args.stage_dir / f"share/metainfo/{args.app_id}.metainfo.xml"
    if desktop.is_file() and metainfo.is_file():
        check_validators(checks, desktop, metainfo)
        check_agreement(checks, args.stage_dir, args.app_id, args.version, args.description)
        release = ET.parse(metainfo).getroot().find("releases/release")
        check_changelog(checks, args.stage_dir, args.version, None if release is None else release.get("date"))
    if checks.failures:
        print(f"\n{len(checks.failures)} check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
