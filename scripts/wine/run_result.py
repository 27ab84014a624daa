"""What one run of a Windows program under Wine showed: its exit status, the
calls its own code made (from Wine's relay trace, see relay.py) and the
message boxes among them; or, for a console program run without the trace,
its status and output."""

from __future__ import annotations

import dataclasses
import pathlib

import relay


@dataclasses.dataclass
class Box:
    owner: int
    text: str
    caption: str
    style: int
    cut: bool = False  # the trace showed only the text's start


@dataclasses.dataclass
class RunResult:
    status: int
    calls: list[relay.Call]
    trace: str

    def named(self, function: str) -> list[relay.Call]:
        return [c for c in self.calls if c.function == function]

    @property
    def boxes(self) -> list[Box]:
        """The boxes shown, each with its whole text."""
        boxes = self.boxes_as_traced()
        for box in boxes:
            if box.cut:
                raise relay.RelayError(f"the trace cut a box text short: {box.text!r}")
        return boxes

    def boxes_as_traced(self) -> list[Box]:
        """The boxes shown; the trace shows a long text's start only (cut)."""
        boxes = []
        for call in self.named("MessageBoxA"):
            owner, text, caption, style = call.args
            boxes.append(Box(owner.value, text.text or "", caption.text or "", style.u32,
                             text.truncated or caption.truncated))
        return boxes

    def call_lines(self) -> list[str]:
        """One line per call: its arguments, texts quoted and escaped, and its result."""
        def shown(text: str) -> str:
            escaped = "".join({"\r": "\\r", "\n": "\\n", "\t": "\\t", '"': '\\"'}.get(c, c)
                              if c.isprintable() or c in "\r\n\t" else f"\\x{ord(c):02x}"
                              for c in text)
            return f'"{escaped}"'

        lines = []
        for call in self.calls:
            args = ", ".join(shown(a.text) if a.text is not None else hex(a.u32)
                             for a in call.args)
            result = "(no return)" if call.retval is None else hex(call.retval)
            lines.append(f"{call.function}({args}) -> {result}")
        return lines

    def describe(self) -> str:
        """A few lines for a failure message: status and calls."""
        return "\n".join([f"exit status {self.status}"] +
                         [f"  {line}" for line in self.call_lines()])

    def report(self) -> str:
        """The boxes, each text line on its own, then the calls: for a person."""
        boxes = self.boxes_as_traced()
        lines = ["message boxes:" + ("" if boxes else " none")]
        for box in boxes:
            lines.append(f"  caption \"{box.caption}\", style {box.style:#x}, text"
                         + (" (its start, as the trace shows it):" if box.cut else ":"))
            lines += [f"    {line}" for line in box.text.split("\r\n")]
        lines.append("calls (from Wine's relay trace):")
        lines += [f"  {line}" for line in self.call_lines()]
        return "\n".join(lines)


@dataclasses.dataclass
class ConsoleResult:
    """A console program's run, untraced: its exit status and what it wrote
    to standard output and standard error (bytes as Latin-1 characters)."""
    status: int
    out: str
    err: str


def image_size(exe: pathlib.Path) -> int:
    """SizeOfImage from the PE optional header: how much memory the loaded
    executable spans."""
    with exe.open("rb") as file:
        head = file.read(4096)
    pe = int.from_bytes(head[0x3C:0x40], "little")
    if head[:2] != b"MZ" or head[pe:pe + 4] != b"PE\0\0":
        raise relay.RelayError(f"{exe} is not a Windows executable")
    return int.from_bytes(head[pe + 24 + 56:pe + 24 + 60], "little")


def from_trace(status: int, trace: str, exe: pathlib.Path,
               status_from_exit: bool = False) -> RunResult:
    """The run of exe that left this trace: only the calls made from the
    program's own code, since Wine makes some of the traced calls itself in
    the program's process (a 9x version reads the version at start-up).
    status is what the host saw end. With status_from_exit, a run whose code
    called ExitProcess has the status it passed there: on a busy machine the
    Wine server can kill the emulator of an i686 program that is slow to end
    after its last call, and the host then sees -9 though the program had
    ended with its own status."""
    calls = relay.program_calls(trace, exe.name, image_size(exe))
    exits = [call for call in calls if call.function == "ExitProcess"]
    if status_from_exit and len(exits) == 1:
        status = exits[0].args[0].u32
    return RunResult(status, calls, trace)
