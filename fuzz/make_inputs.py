#!/usr/bin/env python3
"""Makes the seed inputs of the readers' fuzz targets from command files.

    fuzz/make_inputs.py BUILD/zyfon-batch [READER...]

Each command file fuzz/seeds/<reader>/<name>.dat runs through the headless driver in an empty
folder and writes the files of its reader under names of the form seed-<flags>.<anything>, where
<flags> is the target's flags byte in decimal (fuzz/reader_targets.h: 2 is READ B for the solution
reader, for example). Each such file, seed-<flags>[.<part>].<extension>, becomes the input
fuzz/inputs/<reader>/seed-<name>-<flags>[.<part>]:
the flags byte, then the file's payload stream without its record framing and without the zeros
that fill its last record (the target frames it again). Inputs of the same names are replaced;
the others stay: the crash-* inputs, and the old-* files in forms of a format that no seed's
command file makes (a file of the Bessel-well record of at most two corners, for one).

A new seed is one more command file; a reader whose file format changed gets its seeds again by
running this script for it.
"""

import pathlib
import re
import struct
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent
SEED_NAME = re.compile(r"seed-(\d+)(\..*)?$")


def payload(data):
    """The payload stream of an engine binary record file, or None when the file is not one."""
    stream = bytearray()
    at = 0
    while at < len(data):
        if at + 4 > len(data):
            return None
        (length,) = struct.unpack_from("<i", data, at)
        end = at + 4 + length
        if length <= 0 or end + 4 > len(data) or data[end:end + 4] != data[at:at + 4]:
            return None
        stream += data[at + 4:end]
        at = end + 4
    return bytes(stream).rstrip(b"\0")


def make(driver, reader):
    made = []
    target = ROOT / "inputs" / reader
    target.mkdir(parents=True, exist_ok=True)
    for script in sorted((ROOT / "seeds" / reader).glob("*.dat")):
        with tempfile.TemporaryDirectory() as folder:
            run = subprocess.run([driver, str(script)], cwd=folder, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if run.returncode != 0:
                sys.exit(f"{script}: the driver ended with {run.returncode}:\n{run.stdout}")
            files = sorted(p for p in pathlib.Path(folder).iterdir() if SEED_NAME.match(p.name))
            if not files:
                sys.exit(f"{script} wrote no seed-<flags> file:\n{run.stdout}")
            for file in files:
                flags = int(SEED_NAME.match(file.name).group(1))
                stream = payload(file.read_bytes())
                if stream is None:
                    sys.exit(f"{script}: {file.name} is not an engine binary record file")
                tail = file.name[len("seed-"):]
                tail = tail.rsplit(".", 1)[0] if "." in tail else tail
                name = target / f"seed-{script.stem}-{tail}"
                name.write_bytes(bytes([flags]) + stream)
                made.append(name)
    return made


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    driver = str(pathlib.Path(sys.argv[1]).resolve())
    readers = sys.argv[2:] or sorted(p.name for p in (ROOT / "seeds").iterdir() if p.is_dir())
    for reader in readers:
        for name in make(driver, reader):
            print(name.relative_to(ROOT.parent))


if __name__ == "__main__":
    main()
