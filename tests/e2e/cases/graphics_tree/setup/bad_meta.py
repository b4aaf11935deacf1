# Writes metacode files that the reader must refuse, each wrong in one way.
import struct


def rec(payload):
    return struct.pack('<i', len(payload)) + payload + struct.pack('<i', len(payload))


def i4(v):
    return rec(struct.pack('<i', v))


def header(version=20160908):
    return rec(b'ORBUVX-Metacode') + i4(version)


def directory(name, body=b''):
    state = struct.pack('<8d2i8f', *([0.0] * 8), 0, 0, *([0.0] * 8))
    return (i4(-102) + rec(name.ljust(32).encode()) + rec(struct.pack('<2f', 30, 21)) + rec(state) + body +
            i4(-202))


def segment(name, items):
    return (i4(-101) + rec(name.ljust(32).encode()) + rec(struct.pack('<4f', 0, 1, 0, 1)) +
            rec(struct.pack('<ifii', 1, 0.015, 144, 1)) + items + i4(-201))


def polyline(n, xs, ys):
    return i4(-2) + i4(n) + rec(struct.pack('<%df' % len(xs), *xs)) + rec(struct.pack('<%df' % len(ys), *ys))


files = {
    'magic': rec(b'NOT-A-Metacode!') + i4(20160908),
    'version': header(20160907) + directory('V'),
    'marker': header() + i4(-101),
    'negative': header() + directory('NEG', segment('L', polyline(-3, [], []))),
    'beyond': header() + directory('BIG', segment('L', i4(-2) + i4(1000000))),
    'frame': header()[:-4] + struct.pack('<i', 99) + directory('F'),
    'name': header() + directory('A<B'),
    'image': header() + directory('IMG', segment('I', i4(-3) + rec(struct.pack('<3f', 0, -1, 0)) + i4(1) +
                                                   rec(struct.pack('<2f', 0, 1)) * 2 + rec(b'\0' * 24) +
                                                   rec(b'\0' * 16) * 2 + rec(struct.pack('<2q', 0, 5)))),
    'good': header() + directory('GOOD', segment('LINE', polyline(2, [1, 2], [3, 4]))),
}
for name, data in files.items():
    with open(name + '.meta', 'wb') as f:
        f.write(data)
