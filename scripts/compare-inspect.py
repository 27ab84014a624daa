#!/usr/bin/env python3
"""Runs two builds of catalog-inspect on the same damaged catalogs and reports
every difference in their output, error text or exit status.

The files: the default image; the image cut short at 40 lengths; every byte of
the first 400 (head, directory, schema) with its bits flipped and every 64th
byte of the rest set to 0x00 and 0xFF; 150 copies with 1 to 8 random bytes
changed or a random run of bytes moved; and each hostile shape of
tests/inspect/hostile_catalogs.py at 64 KiB. Each file is inspected in three
modes: the check, the text with rows and the comparison, the same as JSON. Exit status 0 when every output is the same, 1 otherwise.

Usage: scripts/compare-inspect.py OLD_INSPECT NEW_INSPECT IMAGE
(IMAGE: the default image, as tests/tools/write_default_image writes it)."""
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "inspect"))
import hostile_catalogs  # noqa: E402

MODES = [[], ["--rows", "--diff-default"], ["--json", "--rows", "--diff-default"]]


def damaged(image):
    yield "default", image
    for k in range(40):
        length = len(image) * k // 40
        yield f"cut-{length}", image[:length]
    places = [(at, image[at] ^ 0xFF) for at in range(min(400, len(image)))]
    places += [(at, v) for at in range(400, len(image), 64) for v in (0x00, 0xFF)]
    for at, value in places:
        if value != image[at]:
            changed = bytearray(image)
            changed[at] = value
            yield f"byte-{at}-{value:02x}", bytes(changed)
    rng = random.Random(20261214)
    for n in range(150):
        changed = bytearray(image)
        if n % 3 == 2:
            start = rng.randrange(len(image))
            length = rng.randrange(1, 64)
            run = changed[start:start + length]
            del changed[start:start + length]
            changed[rng.randrange(len(changed)):0] = run
        else:
            for _ in range(rng.randrange(1, 9)):
                changed[rng.randrange(len(image))] = rng.randrange(256)
        yield f"random-{n}", bytes(changed)


def hostile(folder):
    for shape in hostile_catalogs.SHAPES:
        path = os.path.join(folder, f"hostile-{shape}.clb")
        hostile_catalogs.write(shape, 64 << 10, path)
        with open(path, "rb") as f:
            yield f"hostile-{shape}", f.read()


def run(inspect, mode, path):
    done = subprocess.run([inspect, *mode, path], capture_output=True, timeout=120)
    return done.returncode, done.stdout, done.stderr


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    old, new, image_path = argv[1:]
    with open(image_path, "rb") as f:
        image = f.read()
    files = runs = differ = 0
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "file.clb")
        for name, data in [*damaged(image), *hostile(folder)]:
            with open(path, "wb") as f:
                f.write(data)
            files += 1
            for mode in MODES:
                runs += 1
                if run(old, mode, path) != run(new, mode, path):
                    differ += 1
                    print(f"differs: {name} {' '.join(mode) or '(check)'}")
    print(f"{files} files, {runs} runs, {differ} with a different output")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
