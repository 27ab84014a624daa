"""Accounts made for one test run, to own log files as machines' accounts
(NAME$, as a share mounted with machine accounts mapped to users names them)
and as ordinary users do. They need root: CAN_MAKE says whether this process
can make them.

Each name carries this process's id, so that runs side by side and runs
after a run that was killed never share an account; accounts() removes them
again, and first removes any of the same name that a killed run left.
"""

from __future__ import annotations

import contextlib
import fcntl
import os
import pwd
import subprocess
import tempfile

CAN_MAKE = os.geteuid() == 0

# useradd and userdel fail while another process holds the user database's
# lock: the tests that make accounts take a lock of their own around each
# call, so that they wait for one another rather than fail.
LOCK = os.path.join(tempfile.gettempdir(), "catalog-restore-test-accounts.lock")


def run_name(stem: str) -> str:
    """A computer name unique to this process: stem and the process id, at
    most 15 characters as a computer name is."""
    name = f"{stem}{os.getpid():x}"
    assert len(name) <= 15, name
    return name.upper()


def _account_tool(command: list[str]) -> None:
    with open(LOCK, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)}: status {done.returncode}: {done.stderr}")


def _exists(name: str) -> bool:
    try:
        pwd.getpwnam(name)
        return True
    except KeyError:
        return False


@contextlib.contextmanager
def accounts(names: list[str]):
    """The accounts made (no home, no group of their own) for the block:
    {name: uid}."""
    made = []
    try:
        for name in names:
            if _exists(name):
                _account_tool(["userdel", name])
            _account_tool(["useradd", "--no-create-home", "--no-user-group",
                           "--shell", "/usr/sbin/nologin", name])
            made.append(name)
        yield {name: pwd.getpwnam(name).pw_uid for name in names}
    finally:
        for name in made:
            _account_tool(["userdel", name])
