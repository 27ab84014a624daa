#!/usr/bin/env python3
"""The relay trace reader on a trace as Wine prints it: two processes, escaped
and cut texts, 64-bit argument slots, nested and unfinished calls."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts" / "wine"))
import relay  # noqa: E402
import run_result  # noqa: E402
import wineprefix  # noqa: E402

TRACE = r'''0028:002c:trace:loaddll:build_module Loaded L"C:\\windows\\system32\\services.exe" at 0000000140000000: builtin
0028:002c:Call KERNEL32.CreateFileA(010a2d30 "\\\\.\\pipe\\svcctl",c0000000,00000000,00000000,200000003,240000000,00000000) ret=368459245
0020:0024:trace:loaddll:build_module Loaded L"Z:\\tmp\\build\\Catalog-Restore.exe" at 0000000140000000: native
0020:0024:Call PE DLL (proc=000000007B62F500,module=000000007B600000 L"kernel32.dll",reason=PROCESS_ATTACH,res=000000000021FB00)
0028:002c:Ret  KERNEL32.CreateFileA() retval=00000074 ret=368459245
0020:0024:Call KERNEL32.CreateFileA(0021fae0 "C:\\windows\\Registration\\R0000000000cd.clb",c0000000,00000000,00000000,676e697400000001,00000080,00000000) ret=1400015f3
0020:0024:Ret  KERNEL32.CreateFileA() retval=ffffffffffffffff ret=1400015f3
0020:0024:Call user32.MessageBoxA(00000000,0021fbf0 "say \"hi\",\r\n\x01\\",140004034 "Error",00000010) ret=1400015a8
0020:0024:Call window proc 00000002169EF630 (hwnd=000000000001003C,msg=WM_NCCREATE,wp=00000000,lp=0021f138)
0020:0024:Call KERNEL32.GetLastError() ret=140001600
0020:0024:Ret  KERNEL32.GetLastError() retval=00000003 ret=140001600
0020:0024:Ret  user32.MessageBoxA() retval=ffffffff ret=1400015a8
0020:0030:Call user32.MessageBoxA(00000000,0021fbf0 "abc"...,00000000,00000010) ret=1400015a8
0020:0024:Call KERNEL32.ExitProcess(00000001) ret=140001700
'''


class ProgramCalls(unittest.TestCase):
    def setUp(self) -> None:
        self.calls = relay.program_calls(TRACE, "catalog-restore.exe")

    def test_only_the_program_process_in_order(self) -> None:
        self.assertEqual([c.function for c in self.calls],
                         ["CreateFileA", "MessageBoxA", "GetLastError", "MessageBoxA",
                          "ExitProcess"])

    def test_arguments(self) -> None:
        path, access, _, security, disposition, flags, _ = self.calls[0].args
        self.assertEqual(path.text, "C:\\windows\\Registration\\R0000000000cd.clb")
        self.assertEqual((access.u32, security.value, flags.u32), (0xC0000000, 0, 0x80))
        # A 32-bit argument in a 64-bit slot: the upper half is the caller's leftover.
        self.assertEqual((disposition.value, disposition.u32), (0x676E697400000001, 1))

        _, text, caption, style = self.calls[1].args
        self.assertEqual((text.text, text.truncated), ('say "hi",\r\n\x01\\', False))
        self.assertEqual((caption.text, style.u32), ("Error", 0x10))

        _, cut, missing, _ = self.calls[3].args
        self.assertEqual((cut.text, cut.truncated), ("abc", True))
        self.assertEqual((missing.value, missing.text), (0, None))

    def test_results_pair_with_their_call(self) -> None:
        self.assertEqual([c.retval for c in self.calls],
                         [0xFFFFFFFFFFFFFFFF, 0xFFFFFFFF, 3, None, None])

    def test_only_calls_from_the_program_image(self) -> None:
        # Loaded at 0x140000000: a call returning to 0x140001600 or beyond
        # comes from outside an image of 0x1600 bytes; the pairing still holds.
        own = relay.program_calls(TRACE, "catalog-restore.exe", image_size=0x1600)
        self.assertEqual([(c.function, c.retval) for c in own],
                         [("CreateFileA", 0xFFFFFFFFFFFFFFFF), ("MessageBoxA", 0xFFFFFFFF),
                          ("MessageBoxA", None)])


class ProgramStatus(unittest.TestCase):
    """A run's status is what the program passed to ExitProcess, whatever the
    host saw end (a killed emulator: -9); without that call, the host's."""

    def test_the_status_the_program_passed_to_exit_process(self) -> None:
        with tempfile.TemporaryDirectory() as folder:
            exe = pathlib.Path(folder) / "catalog-restore.exe"
            header = bytearray(512)
            header[:2], header[0x3C] = b"MZ", 0x80
            header[0x80:0x84] = b"PE\0\0"
            header[0x80 + 24 + 56:0x80 + 24 + 60] = (0x2000).to_bytes(4, "little")
            exe.write_bytes(header)
            unfinished = TRACE[:TRACE.index("0020:0024:Call KERNEL32.ExitProcess")]
            cases = [  # (trace, host status, status_from_exit, status of the run)
                (TRACE, -9, True, 1),
                (TRACE, 1, True, 1),
                (TRACE, -9, False, -9),
                (unfinished, -9, True, -9),
            ]
            for trace, host, from_exit, expected in cases:
                with self.subTest(host=host, from_exit=from_exit, ends=trace is TRACE):
                    run = run_result.from_trace(host, trace, exe, status_from_exit=from_exit)
                    self.assertEqual(run.status, expected)


class TraceStillWritten(unittest.TestCase):
    """A run's calls read from its trace file while Wine still writes it."""

    def setUp(self) -> None:
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.trace = pathlib.Path(folder.name) / "run.trace"
        # The least of a PE header that the reader looks at: SizeOfImage 0x2000.
        self.exe = pathlib.Path(folder.name) / "catalog-restore.exe"
        header = bytearray(512)
        header[:2], header[0x3C] = b"MZ", 0x80
        header[0x80:0x84] = b"PE\0\0"
        header[0x80 + 24 + 56:0x80 + 24 + 60] = (0x2000).to_bytes(4, "little")
        self.exe.write_bytes(header)

    def calls(self, trace: str) -> list[tuple[str, int | None]]:
        self.trace.write_text(trace, encoding="latin-1")
        return [(c.function, c.retval) for c in wineprefix.calls_so_far(self.trace, self.exe)]

    def test_before_the_program_is_loaded(self) -> None:
        self.assertEqual(wineprefix.calls_so_far(self.trace, self.exe), [], "no trace yet")
        services = TRACE.splitlines(keepends=True)[:2]
        self.assertEqual(self.calls("".join(services)), [], "only other processes so far")

    def test_a_line_being_written_waits_for_the_next_look(self) -> None:
        opened = [("CreateFileA", 0xFFFFFFFFFFFFFFFF)]
        inside_the_box_call = TRACE[:TRACE.index('"Error"')]
        self.assertEqual(self.calls(inside_the_box_call), opened)
        box_called = TRACE[:TRACE.index("0020:0024:Call window proc")]
        self.assertEqual(self.calls(box_called), opened + [("MessageBoxA", None)],
                         "a call begun and not yet returned")
        inside_a_return = TRACE[:TRACE.index("Ret  user32.MessageBoxA") + 12]
        self.assertEqual(self.calls(inside_a_return),
                         opened + [("MessageBoxA", None), ("GetLastError", 3)])


class Failures(unittest.TestCase):
    def test_program_not_in_trace(self) -> None:
        with self.assertRaisesRegex(relay.RelayError, "no process loaded other.exe"):
            relay.program_calls(TRACE, "other.exe")

    def test_malformed_arguments(self) -> None:
        for bad in ['0021fae0 "open', "zz", '00000001 "a" 2', r'00000001 "\q"']:
            with self.subTest(bad=bad), self.assertRaises(relay.RelayError):
                relay.parse_args(bad)


if __name__ == "__main__":
    unittest.main()
