#!/usr/bin/env python3
"""Writes the seed files of the fuzz targets for PNG import, the palette text formats,
char.chr, Aseprite files and the command line's readers into fuzz/corpus/NAME/. Every file is made here from nothing: small pictures in
each colour type and bit depth that libpng reads, palettes in each text format, fonts of
the right length, a short one and a long one.

    fuzz/make_seeds.py        (re)writes the seeds; the files are kept in the repository
"""
import os
import struct
import zlib

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour, rows, extra=b"", interlace=0):
    """rows: the raw scan lines, each without its filter byte."""
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def plte(colours):
    return chunk(b"PLTE", bytes(c for rgb in colours for c in rgb))


def packed_rows(width, height, depth, value):
    """Rows of indices of `depth` bits, value(x, y) for each pixel."""
    rows = []
    per_byte = 8 // depth
    for y in range(height):
        row = bytearray()
        for x0 in range(0, width, per_byte):
            byte = 0
            for k in range(per_byte):
                x = x0 + k
                v = value(x, y) if x < width else 0
                byte |= (v & ((1 << depth) - 1)) << (8 - depth * (k + 1))
            row.append(byte)
        rows.append(bytes(row))
    return rows


def write(target, name, data):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def png_seeds():
    t = "png_import_fuzz"
    grey_ramp = [(i * 17, i * 17, i * 17) for i in range(16)]
    write(t, "indexed8_16x16.png",
          png(16, 16, 8, 3, packed_rows(16, 16, 8, lambda x, y: (x + y) % 16), plte(grey_ramp)))
    write(t, "indexed1_8x8.png",
          png(8, 8, 1, 3, packed_rows(8, 8, 1, lambda x, y: (x ^ y) & 1),
              plte([(0, 0, 0), (255, 255, 255)])))
    write(t, "indexed2_trns.png",
          png(10, 3, 2, 3, packed_rows(10, 3, 2, lambda x, y: x % 4),
              plte([(255, 0, 0), (0, 255, 0), (0, 0, 255), (9, 9, 9)]) +
              chunk(b"tRNS", b"\x00\xff")))
    write(t, "indexed4_interlaced.png",
          png(9, 7, 4, 3, packed_rows(9, 7, 4, lambda x, y: (x * y) % 16), plte(grey_ramp),
              interlace=1))
    write(t, "grey8.png", png(5, 4, 8, 0, [bytes(range(y * 5, y * 5 + 5)) for y in range(4)]))
    write(t, "grey_alpha.png",
          png(3, 2, 8, 4, [bytes([0, 255, 128, 0, 255, 255]), bytes([10, 20, 30, 40, 50, 60])]))
    write(t, "rgb_16x8.png",
          png(16, 8, 8, 2, [bytes(c for x in range(16) for c in (x * 16, y * 32, 7))
                            for y in range(8)]))
    write(t, "rgba_4x4.png",
          png(4, 4, 8, 6, [bytes(c for x in range(4) for c in (x * 60, y * 60, 0, x * 85))
                           for y in range(4)]))
    write(t, "rgb16.png", png(2, 2, 16, 2, [bytes(12), bytes(12)]))
    # The picture that converts to PCX and PCP, the font picture and a swatch palette.
    write(t, "picture_320x200.png",
          png(320, 200, 8, 3, packed_rows(320, 200, 8, lambda x, y: (x // 20 + y // 25) % 16),
              plte(grey_ramp)))
    write(t, "font_128x128.png",
          png(128, 128, 1, 3, packed_rows(128, 128, 1, lambda x, y: (x + y) % 3 == 0),
              plte([(0, 0, 0), (255, 255, 255)])))
    write(t, "swatch_128x128.png",
          png(128, 128, 8, 2, [bytes(c for x in range(128) for c in
                                     ((x // 8) * 16, (y // 8) * 16, 200))
                               for y in range(128)]))


def palette_seeds():
    t = "palette_text_fuzz"
    colours = [((i * 5) % 256, (i * 3) % 256, (255 - i) % 256) for i in range(256)]
    jasc = "JASC-PAL\r\n0100\r\n256\r\n" + "".join("%d %d %d\r\n" % c for c in colours)
    write(t, "full.jasc.pal", jasc.encode())
    write(t, "short.jasc.pal", b"JASC-PAL\n0100\n3\n0 0 0\n255 255 255\n128 64 32\n")
    gimp = "GIMP Palette\nName: seed\nColumns: 16\n#\n" + "".join(
        "%3d %3d %3d\tIndex %d\n" % (c + (i,)) for i, c in enumerate(colours))
    write(t, "full.gpl", gimp.encode())
    write(t, "short.gpl", b"GIMP Palette\n# a comment\n  0   0   0 black\n255 255 255\n")
    write(t, "full.hex", "".join("%02x%02x%02x\n" % c for c in colours).encode())
    write(t, "short.hex", b"FF0000\n#00ff00\n0000FF\r\n")
    write(t, "raw.pal", bytes((i * 7) % 64 for i in range(768)))
    write(t, "raw8.pal", bytes((i * 7) % 256 for i in range(768)))
    write(t, "alpha.hex", b"#ff000080\n00ff00ff\n")
    entries = b"".join(bytes(c) + b"\0" for c in colours[:16])
    data = struct.pack("<HH", 0x0300, 16) + entries
    body = b"PAL " + b"data" + struct.pack("<I", len(data)) + data
    write(t, "riff.pal", b"RIFF" + struct.pack("<I", len(body)) + body)


def font_seeds():
    t = "font_file_fuzz"
    table = bytes((c * 8 + row) * 37 % 256 for c in range(256) for row in range(8))
    write(t, "char.chr", table)
    write(t, "long.chr", table + b"kept behind the table" * 4)
    write(t, "short.chr", table[:100])
    write(t, "blank.chr", bytes(2048))


def tool_reader_seeds():
    """The seeds of the program's own readers, each behind the byte that picks its kind."""
    t = "tool_readers_fuzz"
    for kind, target in enumerate(["z4_loader_fuzz", "pcx_reader_fuzz", "pcp_decoder_fuzz"]):
        folder = os.path.join(root, target)
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as seed:
                write(t, name, bytes([kind]) + seed.read())


def ase_chunk(kind, data):
    return struct.pack("<IH", 6 + len(data), kind) + data


def ase_string(text):
    return struct.pack("<H", len(text)) + text


def ase_layer(name, visible=True, kind=0, level=0):
    flags = (1 if visible else 0) | 2
    return ase_chunk(0x2004, struct.pack("<HHHHHHB3x", flags, kind, level, 0, 0, 0, 255) +
                     ase_string(name))


def ase_cel(layer, x, y, width, height, pixels, compressed):
    head = struct.pack("<HhhBHh5x", layer, x, y, 255, 2 if compressed else 0, 0)
    data = zlib.compress(pixels, 9) if compressed else pixels
    return ase_chunk(0x2005, head + struct.pack("<HH", width, height) + data)


def ase_linked_cel(layer, frame):
    return ase_chunk(0x2005, struct.pack("<HhhBHh5xH", layer, 0, 0, 255, 1, 0, frame))


def ase_palette(colours):
    body = struct.pack("<III8x", len(colours), 0, len(colours) - 1)
    for r, g, b in colours:
        body += struct.pack("<HBBBB", 0, r, g, b, 255)
    return ase_chunk(0x2019, body)


def ase_old_palette(colours):
    body = struct.pack("<HBB", 1, 0, len(colours) % 256)
    return ase_chunk(0x0004, body + bytes(c for rgb in colours for c in rgb))


def ase_file(width, height, depth, frames, transparent=0):
    """frames: the chunks of each frame."""
    body = b""
    for chunks in frames:
        data = b"".join(chunks)
        body += struct.pack("<IHHHxxI", 16 + len(data), 0xF1FA, len(chunks), 100, len(chunks))
        body += data
    header = struct.pack("<IHHHHHIHIIB3xHBB", 128 + len(body), 0xA5E0, len(frames), width,
                         height, depth, 1, 100, 0, 0, transparent, 256, 1, 1)
    return header + bytes(128 - len(header)) + body


def aseprite_seeds():
    t = "aseprite_import_fuzz"
    grey = [(i * 17, i * 17, i * 17) for i in range(16)]
    pattern = bytes((x + y) % 16 for y in range(16) for x in range(16))
    write(t, "layers_16x16.aseprite", ase_file(16, 16, 8, [
        [ase_old_palette(grey), ase_palette(grey), ase_layer(b"bottom"),
         ase_layer(b"hidden", visible=False), ase_layer(b"group", kind=1),
         ase_layer(b"child", level=1),
         ase_cel(0, 0, 0, 16, 16, pattern, False), ase_cel(1, 0, 0, 16, 16, bytes(256), True),
         ase_cel(3, 3, 4, 4, 4, bytes([7] * 16), True)],
        [ase_linked_cel(0, 0), ase_cel(3, -2, 10, 8, 8, bytes([9] * 64), False)],
    ], transparent=0))
    write(t, "wide_48x16.ase", ase_file(48, 16, 8, [
        [ase_palette(grey), ase_layer(b"only"),
         ase_cel(0, 0, 0, 48, 16, bytes(x % 16 for x in range(48 * 16)), True)],
    ], transparent=3))
    rgba = bytes(c for k in range(256) for c in (k, 255 - k, k // 2, 255 if k % 3 else 0))
    write(t, "rgba_16x16.aseprite", ase_file(16, 16, 32, [
        [ase_layer(b"colour"), ase_cel(0, 0, 0, 16, 16, rgba, True)],
        [ase_cel(0, 4, 4, 8, 8, rgba[:256], False)],
    ]))
    grey_pixels = bytes(c for k in range(256) for c in (k, 255))
    write(t, "grey_16x24.aseprite", ase_file(16, 24, 16, [
        [ase_layer(b"grey"), ase_cel(0, 0, 4, 16, 16, grey_pixels, True)],
    ]))


if __name__ == "__main__":
    png_seeds()
    palette_seeds()
    font_seeds()
    tool_reader_seeds()
    aseprite_seeds()
