#!/usr/bin/env python3
"""The end-to-end tests' pointer on a wlroots compositor without input
devices: one virtual pointer (zwlr_virtual_pointer_v1), spoken on the Wayland
socket directly, that stays for the test's life so that clients see a seat with
a pointer from their start.

wl_pointer.py WIDTH HEIGHT: prints "ready" once the pointer exists, then reads
lines "move X Y" and "click X Y" (points of the WIDTH x HEIGHT output) from
standard input until it ends."""
import os
import socket
import struct
import sys
import time


def connect():
    name = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
    if not name.startswith("/"):
        name = os.path.join(os.environ["XDG_RUNTIME_DIR"], name)
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(name)
    return s


class Wire:
    def __init__(self, sock):
        self.sock = sock
        self.next_id = 2
        self.buffer = b""

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, payload=b""):
        self.sock.sendall(struct.pack("<II", obj, ((8 + len(payload)) << 16) | opcode) + payload)

    def events(self):
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                body = self.buffer[8:size]
                self.buffer = self.buffer[size:]
                yield obj, word & 0xFFFF, body
            chunk = self.sock.recv(65536)
            if not chunk:
                raise SystemExit("the compositor closed the connection")
            self.buffer += chunk

    def roundtrip(self, on_event=lambda *a: None):
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        for obj, opcode, body in self.events():
            if obj == 1 and opcode == 0:  # wl_display.error
                oid, code = struct.unpack_from("<II", body)
                raise SystemExit("protocol error %d on object %d: %s" % (code, oid, text(body, 8)[0]))
            if obj == callback:
                return
            on_event(obj, opcode, body)


def text(body, at):
    (length,) = struct.unpack_from("<I", body, at)
    raw = body[at + 4:at + 4 + length - 1].decode()
    return raw, at + 4 + ((length + 3) & ~3)


def string(value):
    raw = value.encode() + b"\0"
    return struct.pack("<I", len(raw)) + raw + b"\0" * (-len(raw) % 4)


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    wire = Wire(connect())
    registry = wire.new_id()
    wire.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
    found = {}

    def on_global(obj, opcode, body):
        if obj == registry and opcode == 0:
            (name,) = struct.unpack_from("<I", body)
            interface, at = text(body, 4)
            (version,) = struct.unpack_from("<I", body, at)
            found.setdefault(interface, (name, version))

    wire.roundtrip(on_global)
    if "zwlr_virtual_pointer_manager_v1" not in found:
        raise SystemExit("the compositor offers no virtual pointer")
    name, _ = found["zwlr_virtual_pointer_manager_v1"]
    manager = wire.new_id()
    wire.send(registry, 0, struct.pack("<I", name) + string("zwlr_virtual_pointer_manager_v1")
              + struct.pack("<II", 1, manager))
    pointer = wire.new_id()
    # create_virtual_pointer(seat: none, the compositor's default seat)
    wire.send(manager, 0, struct.pack("<II", 0, pointer))
    wire.roundtrip()
    stamp = lambda: int(time.monotonic() * 1000) & 0xFFFFFFFF
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if len(words) != 3:
            continue
        what, x, y = words[0], int(words[1]), int(words[2])
        wire.send(pointer, 1, struct.pack("<IIIII", stamp(), x, y, width, height))  # motion_absolute
        wire.send(pointer, 4)  # frame
        wire.roundtrip()
        if what == "click":
            button = 0x110  # BTN_LEFT
            for state in (1, 0):
                wire.send(pointer, 2, struct.pack("<III", stamp(), button, state))
                wire.send(pointer, 4)
                wire.roundtrip()
    wire.send(pointer, 8)  # destroy
    wire.roundtrip()


main()
