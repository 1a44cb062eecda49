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


write("examples/builtin.bpt", ["The built-in surface as a patch file."], builtin())
write("examples/pillow.bpt", ["A closed cushion: two patches sharing their whole boundary."], pillow())
write("examples/tube.bpt", ["An open cylinder: four quarter-round patches sharing their edges."], tube())
