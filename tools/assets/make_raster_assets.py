#!/usr/bin/env python3
"""Draws the two raster pictures of the shared views: the loading animation (GIF) and the picture
shown when an image cannot be loaded (JPEG, through ffmpeg). Run from the repository's root:
    python3 tools/assets/make_raster_assets.py
"""
import math
import os
import struct
import subprocess
import sys
import tempfile

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "images")

# Palette: 0 transparent, then the product's colours with softer steps for the dots' edges.
PALETTE = [
    (255, 255, 255), (248, 139, 37), (29, 55, 127), (251, 197, 146), (142, 155, 191),
    (253, 226, 200), (198, 205, 223), (255, 255, 255),
]


def lzw(indices, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {(i,): i for i in range(clear)}
    size, next_code = min_size + 1, end + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    run = ()
    for index in indices:
        candidate = run + (index,)
        if candidate in table:
            run = candidate
            continue
        emit(table[run])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            size, next_code = min_size + 1, end + 1
        run = (index,)
    if run:
        emit(table[run])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(frames, width, height, delay_cs):
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0xF2, 0, 0)  # global table of 8 colours
    for r, g, b in PALETTE:
        data += bytes((r, g, b))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for pixels in frames:
        data += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x09, delay_cs, 0, 0)  # dispose, transparent 0
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data += b"\x03"
        packed = lzw(pixels, 3)
        for i in range(0, len(packed), 255):
            chunk = packed[i:i + 255]
            data += bytes((len(chunk),)) + chunk
        data += b"\x00"
    data += b"\x3B"
    return bytes(data)


def loading_frames(width=240, height=120, count=18):
    """Three dots, orange, blue, orange, rising one after another."""
    frames = []
    for f in range(count):
        pixels = bytearray(width * height)
        for d in range(3):
            phase = (f / count - d * 0.18) % 1.0
            lift = max(0.0, math.sin(phase * 2 * math.pi)) * 22
            cx, cy, r = width / 2 + (d - 1) * 46, height / 2 + 10 - lift, 14
            solid, edge = (2, 4) if d == 1 else (1, 3)
            for y in range(int(cy - r - 2), int(cy + r + 3)):
                for x in range(int(cx - r - 2), int(cx + r + 3)):
                    dist = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                    if 0 <= x < width and 0 <= y < height and dist <= r + 0.7:
                        pixels[y * width + x] = solid if dist <= r - 0.5 else edge
        frames.append(bytes(pixels))
    return frames


def error_picture(width=320, height=240):
    """A light frame with a broken picture: hills and a sun, crossed by a crack."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            colour = (243, 244, 246)
            u, v = (x - width / 2) / 60, (y - height / 2) / 60
            inside = abs(u) <= 1.3 and abs(v) <= 0.95
            if inside:
                colour = (255, 255, 255)
                if math.hypot(u - 0.65, v + 0.45) < 0.22:
                    colour = (248, 139, 37)
                hill = 0.55 - 0.45 * math.cos((u + 0.3) * 2.4)
                if v > hill and v < 0.85:
                    colour = (189, 189, 189)
                if abs(u - (0.15 + 0.25 * math.sin(v * 6))) < 0.035:
                    colour = (243, 244, 246)
            if (abs(u) <= 1.3 and abs(v) <= 0.95) and (abs(abs(u) - 1.3) < 0.04 or abs(abs(v) - 0.95) < 0.04):
                colour = (160, 160, 160)
            row += bytes(colour)
        rows.append(bytes(row))
    return b"P6 %d %d 255\n" % (width, height) + b"".join(rows)


def main():
    with open(os.path.join(OUT, "ZEPH loading.gif"), "wb") as f:
        f.write(gif(loading_frames(), 240, 120, 6))
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "error.ppm")
        with open(ppm, "wb") as f:
            f.write(error_picture())
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", ppm, "-q:v", "3",
                        os.path.join(OUT, "error_image.jpg")], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
