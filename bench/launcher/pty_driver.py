#!/usr/bin/env python3
"""Drives the real launcher in an 80x25 pty and prints one line of figures:
microseconds from the key that ends the start-up wait until the first page
of titles has arrived, VmRSS in KiB once the list shows, the bytes sent for
one Down inside the page, and microseconds from a lone ESC (menu open) until
the drop-down starts to disappear.

Usage: pty_driver.py LAUNCHER WORKDIR LAST_TITLE_OF_PAGE
"""
import fcntl
import os
import select
import struct
import subprocess
import sys
import termios
import time

QUIET_S = 0.3  # no output for this long: the launcher is idle again
LIMIT_S = 60.0


class Session:
    def __init__(self, launcher, workdir):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.proc = subprocess.Popen(
            [launcher], cwd=workdir, stdin=slave, stdout=slave, stderr=slave,
            start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.out = bytearray()
        self.ended = False

    def read_once(self, timeout):
        """Reads what arrives within timeout; False on silence or the end."""
        if self.ended:
            return False
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        self.ended = not data
        self.out += data
        return not self.ended

    def read_until(self, marker, start=0):
        deadline = time.monotonic() + LIMIT_S
        while self.out.find(marker, start) < 0:
            if time.monotonic() > deadline:
                raise SystemExit("timed out waiting for %r" % marker)
            if not self.read_once(0.05) and self.ended:
                raise SystemExit("the launcher ended before %r" % marker)
        return time.monotonic()

    def drain(self):
        while self.read_once(QUIET_S):
            pass

    def send(self, data):
        os.write(self.master, data)

    def rss_kib(self):
        with open("/proc/%d/status" % self.proc.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return -1

    def end(self):
        self.send(b"\x1b[21~")  # F10
        self.drain()
        self.proc.wait(timeout=LIMIT_S)
        os.close(self.master)


def main():
    launcher, workdir, last_title = sys.argv[1], sys.argv[2], sys.argv[3].encode()
    s = Session(launcher, workdir)
    s.read_until(b"Start game")
    s.drain()

    mark = len(s.out)
    sent = time.monotonic()
    s.send(b"x")
    shown = s.read_until(last_title, mark)
    rss = s.rss_kib()
    s.drain()

    mark = len(s.out)
    s.send(b"\x1b[B")  # Down
    s.drain()
    down_bytes = len(s.out) - mark

    s.send(b"\x1bg")  # Alt+G opens the drop-down
    s.read_until(b"Game Launcher")
    s.drain()
    mark = len(s.out)
    esc = time.monotonic()
    s.send(b"\x1b")
    if not s.read_once(LIMIT_S):
        raise SystemExit("no answer to ESC")
    closed = time.monotonic()
    s.drain()
    s.end()
    print(int((shown - sent) * 1e6), rss, down_bytes, int((closed - esc) * 1e6))


if __name__ == "__main__":
    main()
