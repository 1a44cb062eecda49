#!/usr/bin/env python3
"""Writes the example patch sets in examples/ (run from the repository top).

Each set lists every distinct vertex once, so that patches sharing an edge
share its vertices in the file too."""

import math

K = 4 * (math.sqrt(2) - 1) / 3  # cubic arc of a quarter circle


def write(path, comment, patches):
    vertices, index, lines = [], {}, []
    for patch in patches:
        numbers = []
        for point in patch:
            key = tuple(round(c, 6) for c in point)
            if key not in index:
                vertices.append(key)
                index[key] = len(vertices)
            numbers.append(index[key])
        lines.append(",".join(str(n) for n in numbers))
    with open(path, "w") as out:
        out.write("".join(f"# {line}\n" for line in comment))
        out.write(f"{len(patches)}\n")
        out.write("\n".join(lines) + "\n")
        out.write(f"{len(vertices)}\n")
        for v in vertices:
            out.write(",".join(f"{c:g}" for c in v) + "\n")


def builtin():
    rows_y = [-150, -30, 50, 150]
    columns_x = [-150, -50, 40, 150]
    height = [[150, 300, 300, 10], [120, 150, 150, 165], [30, 100, 100, 70], [-100, 50, 50, -100]]
    return [[(columns_x[j], rows_y[i], height[i][j]) for i in range(4) for j in range(4)]]


def pillow():
    # Two patches over one square, bulging up and down, sharing the whole
    # boundary: a closed cushion.
    grid = [-150, -50, 50, 150]
    top, bottom = [], []
    for i in range(4):
        for j in range(4):
            inner = 0 < i < 3 and 0 < j < 3
            top.append((grid[j], grid[i], 120 if inner else 0))
            bottom.append((grid[j], grid[i], -120 if inner else 0))
    return [top, bottom]


def tube():
    # A cylinder of radius 100 and height 300 from four patches, each a
    # quarter of the round; neighbours share their straight edges.
    patches = []
    for quarter in range(4):
        a = quarter * math.pi / 2
        arc = [(math.cos(a), math.sin(a)),
               (math.cos(a) - K * math.sin(a), math.sin(a) + K * math.cos(a)),
               (math.cos(a + math.pi / 2) + K * math.sin(a + math.pi / 2),
                math.sin(a + math.pi / 2) - K * math.cos(a + math.pi / 2)),
               (math.cos(a + math.pi / 2), math.sin(a + math.pi / 2))]
        patches.append([(100 * x, 100 * y, z) for z in (-150, -50, 50, 150) for x, y in arc])
    return patches


def quarter_arc(quarter):
    a = quarter * math.pi / 2
    b = a + math.pi / 2
    return [(math.cos(a), math.sin(a)),
            (math.cos(a) - K * math.sin(a), math.sin(a) + K * math.cos(a)),
            (math.cos(b) + K * math.sin(b), math.sin(b) - K * math.cos(b)),
            (math.cos(b), math.sin(b))]


def cup():
    # A cup turned on a lathe: eight cubic pieces of profile (radius,
    # height), from the centre of the bottom (a pole: the first row of each
    # bottom patch is one point) to the open rim, each swept round in four
    # quarters: 32 patches. The normals point out of the cup, so its inside
    # is the surface's other side.
    profile = [
        [(0, 0), (20, 0), (40, 0), (60, 0)],
        [(60, 0), (75, 0), (85, 5), (88, 20)],
        [(88, 20), (91, 35), (86, 55), (84, 75)],
        [(84, 75), (82, 95), (88, 115), (95, 135)],
        [(95, 135), (102, 155), (112, 175), (118, 195)],
        [(118, 195), (124, 215), (128, 235), (130, 255)],
        [(130, 255), (132, 270), (134, 285), (137, 300)],
        [(137, 300), (140, 315), (146, 325), (152, 330)],
    ]
    patches = []
    for piece in profile:
        for quarter in range(4):
            arc = quarter_arc(quarter)
            patches.append([(r * x, r * y, z - 165) for r, z in piece for x, y in reversed(arc)])
    return patches


write("examples/builtin.bpt", ["The built-in surface as a patch file."], builtin())
write("examples/pillow.bpt", ["A closed cushion: two patches sharing their whole boundary."], pillow())
write("examples/tube.bpt", ["An open cylinder: four quarter-round patches sharing their edges."], tube())
write("examples/cup.bpt", ["An open cup of 32 patches, turned on a lathe: a pole at the bottom's centre,",
                           "normals pointing out of the cup."], cup())
