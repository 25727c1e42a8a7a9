#!/usr/bin/env python3
"""Writes the icon of the window skeletons as the text of a resource script.

The icon is a small window: a dark frame, a blue title bar, a white body
with two grey lines of text. Its frames are 16, 20, 24, 32 and 48 pixels of
32-bit colour with alpha (each the raw data of an RT_ICON resource: a
BITMAPINFOHEADER, the pixels bottom-up, the AND mask) and 256 pixels as
PNG, and the RT_GROUP_ICON resource that lists them. A template line holds
no binary bytes, so the data goes in as 16-bit words, 16 to a line.

    tools/skeleton_icon.py > icon.rc     (then paste it into a template)
    tools/skeleton_icon.py --check T.DAT  (status 1 when T.DAT's copy differs)
"""
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 48, 256)
FRAME = (0x10, 0x30, 0x60)
TITLE = (0x1E, 0x78, 0xD0)
BODY = (0xFF, 0xFF, 0xFF)
LINE = (0xB0, 0xB0, 0xB0)


def pixel(size, x, y):
    """The colour (r, g, b, a) of pixel x, y (y down) of the frame `size`."""
    u, v = (x + 0.5) / size, (y + 0.5) / size
    if not (1 / 16 <= u < 15 / 16 and 2 / 16 <= v < 14 / 16):
        return (0, 0, 0, 0)
    edge = max(1, round(size / 24)) / size
    if u < 1 / 16 + edge or u >= 15 / 16 - edge or v < 2 / 16 + edge or v >= 14 / 16 - edge:
        colour = FRAME
    elif v < 5 / 16:
        colour = TITLE
    elif 3 / 16 <= u < 13 / 16 and (7 / 16 <= v < 8 / 16 or 10 / 16 <= v < 11 / 16) and size >= 20:
        colour = LINE
    elif 3 / 16 <= u < 13 / 16 and 8 / 16 <= v < 9 / 16 and size < 20:
        colour = LINE
    else:
        colour = BODY
    return colour + (0xFF,)


def dib_frame(size):
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    mask_row = (size + 31) // 32 * 4
    for y in reversed(range(size)):
        row = bytearray(mask_row)
        for x in range(size):
            r, g, b, a = pixel(size, x, y)
            pixels += bytes((b, g, r, a))
            if a == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(pixels) + bytes(mask)


def png_frame(size):
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw += bytes(pixel(size, x, y))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def words(data):
    if len(data) % 2:
        data += b'\0'
    values = struct.unpack('<%dH' % (len(data) // 2), data)
    lines = []
    for start in range(0, len(values), 16):
        lines.append('    ' + ', '.join('0x%04x' % v for v in values[start:start + 16]))
    return ',\n'.join(lines)


def resource_text():
    out = ['// The icon, a frame of each size Windows shows (16, 20, 24, 32 and 48',
           '// pixels of 32 bits, and 256 as PNG), as the raw data of its RT_ICON',
           '// and RT_GROUP_ICON resources (3 and 14): a template line cannot hold',
           '// the bytes of an .ICO file. tools/skeleton_icon.py of TARVOLD makes it.']
    entries = []
    for number, size in enumerate(SIZES, start=1):
        data = png_frame(size) if size == 256 else dib_frame(size)
        data += b'\0' * (len(data) % 2)
        out += ['%d 3' % number, 'BEGIN', words(data), 'END', '']
        side = size % 256
        entries.append('0x%02x%02x, 0, 1, 32, %dL, %d' % (side, side, len(data), number))
    out += ['IDI_APP 14', 'BEGIN', '    0, 1, %d,' % len(SIZES)]
    out += ['    ' + e + (',' if i + 1 < len(entries) else '') for i, e in enumerate(entries)]
    out += ['END']
    return '\n'.join(out) + '\n'


USAGE = """usage: tools/skeleton_icon.py [--check TEMPLATE]
  (none)            write the icon's resource text to standard output
  --check TEMPLATE  status 1 when TEMPLATE's icon is not this one, or it has none
  -h, --help        show this help
"""


def main(argv):
    if len(argv) == 2 and argv[1] in ('-h', '--help'):
        sys.stdout.write(USAGE)
        return 0
    if len(argv) == 3 and argv[1] == '--check':
        with open(argv[2], encoding='utf-8') as template:
            held = template.read()
        if 'IDI_APP 14' not in held:
            print('%s: it has no icon (no IDI_APP 14 group): nothing to check' % argv[2])
            return 1
        if resource_text() not in held:
            print('%s: its icon is not the one tools/skeleton_icon.py makes' % argv[2])
            return 1
        return 0
    if len(argv) != 1:
        sys.stderr.write(USAGE)
        return 2
    sys.stdout.write(resource_text())
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
