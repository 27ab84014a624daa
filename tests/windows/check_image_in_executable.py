#!/usr/bin/env python3
"""Checks that an executable carries the default catalog image verbatim.

usage: check_image_in_executable.py EXE IMAGE
"""
import sys

exe, image = (open(path, "rb").read() for path in sys.argv[1:3])
count = exe.count(image)
if count != 1:
    print(f"{sys.argv[1]}: holds the {len(image)}-byte image {count} times, expected once",
          file=sys.stderr)
    sys.exit(1)
print(f"{sys.argv[1]}: holds the {len(image)}-byte image verbatim at {exe.find(image)}")
