#!/usr/bin/python3
"""Sends lists with the Kermit command lines README.md gives, over a
pseudo-terminal pair, to a receiver that answers as the HP 48's server does,
and checks that each file arrives byte for byte under the name it was sent
as, in each form. Skipped (status 77) when kermit or gkermit is missing.

    tests/kermit_test.py README.md CALCLIST TABLE
"""

import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import time
import tty

DOCUMENT = b"[First]\nalpha \xc3\xa9 \xe2\x86\x92 x, a path C:\\\\new\n[Second]\nline \"q\"\n"


def tochar(x):
    return chr(x + 32)


def check1(s):
    t = sum(ord(c) for c in s)
    return tochar((t + ((t & 192) >> 6)) & 63)


def check3(s):
    crc = 0
    for c in s:
        b = ord(c)
        crc = (crc >> 4) ^ (((crc ^ b) & 15) * 0x1081)
        crc = (crc >> 4) ^ (((crc ^ (b >> 4)) & 15) * 0x1081)
    return tochar((crc >> 12) & 15) + tochar((crc >> 6) & 63) + tochar(crc & 63)


class Receiver:
    """The receiving side as the calculator's SERVER answers: normal packets
    up to 94 (C-Kermit, given block check 3, writes one of 95, which the
    calculator refuses), the block check the sender asks for (1 or 3), '#'
    control prefix and every control byte prefixed, no 8th-bit prefix, no
    repeat counts, no attributes."""

    def __init__(self, fd):
        self.fd, self.buf, self.chkt = fd, b"", 1

    def packet(self, deadline):
        """The next packet: (sequence, type, data); None when none comes
        before the deadline."""
        while True:
            i = self.buf.find(b"\x01")
            if i >= 0 and len(self.buf) >= i + 2:
                n = self.buf[i + 1] - 32
                if n < 3 or n > 94:
                    raise AssertionError("a packet with length field %d" % n)
                if len(self.buf) >= i + 2 + n:
                    raw = self.buf[i + 1:i + 2 + n].decode("latin1")
                    self.buf = self.buf[i + 2 + n:]
                    body, check = raw[:-self.chkt], raw[-self.chkt:]
                    if (check1 if self.chkt == 1 else check3)(body) != check:
                        raise AssertionError("a bad block check in %r" % raw)
                    return ord(raw[1]) - 32, raw[2], raw[3:-self.chkt]
            left = deadline - time.time()
            if left <= 0:
                return None
            if select.select([self.fd], [], [], left)[0]:
                self.buf += os.read(self.fd, 4096)

    def answer(self, seq, typ, data=""):
        # The answer to S and I always has a 1-character check.
        n = 1 if typ == "Y" and data.startswith("~*") else self.chkt
        body = tochar(len(data) + 2 + n) + tochar(seq) + typ + data
        check = (check1 if n == 1 else check3)(body)
        os.write(self.fd, ("\x01" + body + check + "\r").encode("latin1"))

    @staticmethod
    def decode(data):
        out, i = bytearray(), 0
        while i < len(data):
            c = ord(data[i])
            if (c & 0x7F) < 32 or (c & 0x7F) == 127:
                raise AssertionError(
                    "an unprefixed control byte %d, which the calculator refuses" % c)
            if data[i] == "#":
                i += 1
                c = ord(data[i])
                if (c & 0x7F) != ord("#"):
                    c ^= 64
            out.append(c)
            i += 1
        return bytes(out)

    def receive(self, sender, timeout=60):
        """The file's name and bytes, once the sender has ended (after EOT,
        and perhaps FINISH, which ends the server)."""
        end, name, data, done = time.time() + timeout, None, b"", False
        while True:
            got = self.packet(min(end, time.time() + 0.2))
            if got is None:
                if sender.poll() is not None:
                    if not done:
                        raise AssertionError("the sender ended before the end of the transfer")
                    return name, data
                if time.time() > end:
                    raise AssertionError("no end of the transfer within %d s" % timeout)
                continue
            seq, typ, body = got
            if typ in "SI":
                asked = body[7] if len(body) > 7 and body[7] in "13" else "1"
                self.answer(seq, "Y", "~* @-# " + asked)
                self.chkt = int(asked)
            elif typ == "F":
                name = self.decode(body).decode("latin1")
                self.answer(seq, "Y", body)
            elif typ == "D":
                data += self.decode(body)
                self.answer(seq, "Y")
            elif typ == "Z":
                self.answer(seq, "Y")
            elif typ == "B":
                self.answer(seq, "Y")
                done = True
            elif typ == "G" and body == "F":
                self.answer(seq, "Y")
            else:
                raise AssertionError("an unexpected %s packet" % typ)


def commands(readme):
    """The documented send commands, for the line /dev/ttyUSB0 and notes.hp."""
    found = {}
    for line in readme.splitlines():
        line = line.strip()
        if line.startswith("kermit ") and "notes.hp" in line:
            found["kermit"] = line
        elif line.startswith("stty ") and "gkermit" in line:
            found["gkermit"] = line
    return found


def main(readme, calclist, table):
    if not shutil.which("kermit") or not shutil.which("gkermit"):
        print("kermit: skipped, ckermit or gkermit is not installed")
        return 77
    with open(readme, encoding="utf-8") as f:
        lines = commands(f.read())
    if set(lines) != {"kermit", "gkermit"}:
        print("README.md lacks a kermit or a gkermit command line: %s" % sorted(lines))
        return 1
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "notes.txt"), "wb") as f:
            f.write(DOCUMENT)
        for form in ["", "--escape", "--binary"]:
            if os.path.exists(os.path.join(work, "notes.hp")):
                os.unlink(os.path.join(work, "notes.hp"))
            options = [form] if form else []
            subprocess.run([calclist, "-q", "-t", table] + options + ["notes.txt", "notes.hp"],
                           cwd=work, check=True)
            with open(os.path.join(work, "notes.hp"), "rb") as f:
                sent = f.read()
            for sender, line in sorted(lines.items()):
                master, slave = pty.openpty()
                tty.setraw(master)
                device = os.ttyname(slave)
                command = line.replace("/dev/ttyUSB0", device)
                proc = subprocess.Popen(command, shell=True, cwd=work, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    name, got = Receiver(master).receive(proc)
                    ok = name == "notes.hp" and got == sent
                    why = "" if ok else "arrived as %r, %d bytes of %d%s" % (
                        name, len(got), len(sent), "" if got == sent else ", not the same")
                except AssertionError as e:
                    ok, why = False, str(e)
                if proc.poll() is None:
                    proc.kill()
                proc.wait()
                os.close(slave)
                os.close(master)
                result = "ok" if ok else "FAILED"
                print("%-8s %-10s %s %s" % (sender, form or "(text)", result, why))
                failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
