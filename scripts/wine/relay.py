"""Reads Wine's relay trace: the calls that one program made, with their
arguments and results.

The trace comes from WINEDEBUG=-all,+pid,+loaddll,+relay, so every line starts
with "PID:TID:". Other processes of the prefix (services, devices, explorer)
print their own calls into the same stream; only the process that loaded the
program's executable is kept.

A call is printed as
    0020:0024:Call KERNEL32.CreateFileA(0021fae0 "C:\\\\windows\\\\x",c0000000,...) ret=1400015f3
    0020:0024:Ret  KERNEL32.CreateFileA() retval=00000074 ret=1400015f3
A text argument is its address followed by the text in Wine's escaped form,
cut after about 290 characters and then followed by "...".
"""

from __future__ import annotations

import dataclasses
import ntpath
import re

_PREFIX = re.compile(r"^([0-9a-f]{4,8}):([0-9a-f]{4,8}):(.*)$")
_LOADED = re.compile(r'^trace:loaddll:\w+ Loaded L"(.*)" at ([0-9A-Fa-f]+): \w+')
_CALL = re.compile(r"^Call ([\w.]+)\.(\w+)\((.*)\) ret=([0-9a-f]+)$")
_RET = re.compile(r"^Ret  ([\w.]+)\.(\w+)\(\) retval=([0-9a-f]+) ret=([0-9a-f]+)$")
_SIMPLE_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}


class RelayError(Exception):
    """The trace does not hold what a run of the program must leave in it."""


@dataclasses.dataclass(frozen=True)
class Arg:
    """One argument as traced: its value and, for a text, the text itself."""

    value: int
    text: str | None = None
    truncated: bool = False

    @property
    def u32(self) -> int:
        """The low 32 bits. A 32-bit argument of an x86_64 call may carry
        whatever the caller left in the upper half of its 64-bit slot."""
        return self.value & 0xFFFFFFFF


@dataclasses.dataclass
class Call:
    module: str
    function: str
    args: list[Arg]
    caller: int  # the address the call returns to
    retval: int | None = None  # None when the call never returned


def unescape(body: str) -> str:
    """Turns the inside of Wine's quoted text back into the bytes it showed,
    as Latin-1 characters (one character per byte)."""
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        nxt = body[i + 1 : i + 2]
        if nxt in _SIMPLE_ESCAPES:
            out.append(_SIMPLE_ESCAPES[nxt])
            i += 2
        elif nxt == "x" and re.fullmatch(r"[0-9a-fA-F]{2}", body[i + 2 : i + 4]):
            out.append(chr(int(body[i + 2 : i + 4], 16)))
            i += 4
        else:
            raise RelayError(f"unknown escape {body[i:i + 4]!r} in traced text {body!r}")
    return "".join(out)


def parse_args(text: str) -> list[Arg]:
    """Splits the argument list of a Call line."""
    args: list[Arg] = []
    i = 0
    n = len(text)
    while i < n:
        m = re.match(r"[0-9a-f]+", text[i:])
        if not m:
            raise RelayError(f"argument list not understood at {text[i:]!r}")
        value = int(m.group(0), 16)
        i += m.end()
        arg = Arg(value)
        if text.startswith(' "', i) or text.startswith(' L"', i):
            i = text.index('"', i) + 1
            start = i
            while i < n and text[i] != '"':
                i += 2 if text[i] == "\\" else 1
            if i >= n:
                raise RelayError(f"unterminated text in argument list {text!r}")
            body = text[start:i]
            i += 1
            truncated = text.startswith("...", i)
            if truncated:
                i += 3
            arg = Arg(value, unescape(body), truncated)
        args.append(arg)
        if i < n:
            if text[i] != ",":
                raise RelayError(f"expected a comma at {text[i:]!r} in {text!r}")
            i += 1
    return args


def program_process(trace: str, exe_name: str) -> tuple[str, int]:
    """The process id of the process that loaded exe_name as its executable,
    and the address the executable was loaded at."""
    for line in trace.splitlines():
        m = _PREFIX.match(line)
        if not m:
            continue
        loaded = _LOADED.match(m.group(3))
        if loaded and ntpath.basename(unescape(loaded.group(1))).lower() == exe_name.lower():
            return m.group(1), int(loaded.group(2), 16)
    raise RelayError(f"no process loaded {exe_name} in the trace (is +loaddll in WINEDEBUG?)")


def program_calls(trace: str, exe_name: str, image_size: int | None = None) -> list[Call]:
    """The traced calls of the program's own process, in the order they were
    made, each with its result. Given the size of the program's image, only
    the calls made from the program's own code: Wine itself makes some of the
    traced calls in the process (a 9x version reads the version at start-up)."""
    pid, base = program_process(trace, exe_name)
    calls: list[Call] = []
    open_calls: dict[str, list[Call]] = {}  # per thread, innermost last
    for line in trace.splitlines():
        m = _PREFIX.match(line)
        if not m or m.group(1) != pid:
            continue
        thread, rest = m.group(2), m.group(3)
        if rest.startswith("Call PE DLL") or rest.startswith("Ret  PE DLL"):
            continue
        call = _CALL.match(rest)
        if call:
            entry = Call(call.group(1), call.group(2), parse_args(call.group(3)),
                         int(call.group(4), 16))
            if image_size is None or base <= entry.caller < base + image_size:
                calls.append(entry)
            open_calls.setdefault(thread, []).append(entry)
            continue
        ret = _RET.match(rest)
        if ret:
            stack = open_calls.get(thread, [])
            for pending in reversed(stack):
                if pending.function == ret.group(2) and pending.retval is None:
                    pending.retval = int(ret.group(3), 16)
                    stack.remove(pending)
                    break
    return calls
