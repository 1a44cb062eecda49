#!/usr/bin/env python3
"""Writes the example patch sets in examples/ (run from the repository top).

The indexed sets list every distinct vertex once, so that patches sharing
an edge share its vertices in the file too. There is one set in each of the
four layouts the program reads."""

import math

K = 4 * (math.sqrt(2) - 1) / 3  # cubic arc of a quarter circle


def indexed(patches, separator=" "):
    vertices, index, lines = [], {}, []
    for patch in patches:
        numbers = []
        for point in patch:
            key = tuple(round(c, 6) for c in point)
            if key not in index:
                vertices.append(key)
                index[key] = len(vertices)
            numbers.append(index[key])
        lines.append(separator.join(str(n) for n in numbers))
    return vertices, lines


def write(path, comment, patches):
    vertices, lines = indexed(patches, ",")
    with open(path, "w") as out:
        out.write("".join(f"# {line}\n" for line in comment))
        out.write(f"{len(patches)}\n")
        out.write("\n".join(lines) + "\n")
        out.write(f"{len(vertices)}\n")
        for v in vertices:
            out.write(",".join(f"{c:g}" for c in v) + "\n")


def write_vertices_first(path, comment, patches):
    vertices, lines = indexed(patches)
    with open(path, "w") as out:
        out.write("".join(f"# {line}\n" for line in comment))
        out.write(f"{len(vertices)}\n")
        for v in vertices:
            out.write(" ".join(f"{c:g}" for c in v) + "\n")
        out.write(f"{len(patches)}\n")
        out.write("\n".join(lines) + "\n")


def number(c):
    return f"{c:.17g}" if c != round(c, 6) else f"{c:g}"


def write_degrees(path, comment, patches):
    # patches: (m, n, points row by row, weights or None)
    with open(path, "w") as out:
        out.write("".join(f"# {line}\n" for line in comment))
        out.write(f"{len(patches)}\n")
        for m, n, points, weights in patches:
            out.write(f"{m} {n}\n")
            for k, p in enumerate(points):
                fields = [number(c) for c in p] + ([number(weights[k])] if weights else [])
                out.write(" ".join(fields) + "\n")


H = math.sqrt(2) / 2


def sphere():
    # An exact sphere of radius 150: eight rational biquadratic octants, the
    # quarter meridian (from the pole to the equator) swept through a
    # quarter turn. The first row of each patch is the pole.
    meridian = [(0, 150, 1), (150, 150, H), (150, 0, 1)]  # radius, height, weight
    turn = [(1, 0, 1), (1, 1, H), (0, 1, 1)]
    patches = []
    for side in (1, -1):
        for quarter in range(4):
            c, s = round(math.cos(quarter * math.pi / 2)), round(math.sin(quarter * math.pi / 2))
            points, weights = [], []
            for r, z, wm in meridian:
                for x, y, wa in (turn if side > 0 else list(reversed(turn))):
                    points.append((r * (c * x - s * y), r * (s * x + c * y), side * z))
                    weights.append(wm * wa)
            patches.append((2, 2, points, weights))
    return patches


def wave():
    # One polynomial patch of degree 5 x 2: a ripple along u.
    points = []
    for i in range(6):
        for j in range(3):
            points.append((-150 + 60 * i, -120 + 120 * j, (90 if i % 2 else -60) * (1 if j != 1 else 0.5)))
    return [(5, 2, points, None)]


def saddle():
    # Four bicubic patches of the saddle z = (x^2 - y^2) / 200 (exact: a
    # quadratic is a cubic), on a 2 x 2 grid of squares sharing edges.
    patches = []
    for a in range(2):
        for b in range(2):
            x0, y0 = -150 + 150 * b, -150 + 150 * a
            points = []
            for i in range(4):
                for j in range(4):
                    # Control points of a product of linear maps: the
                    # quadratic's Bezier ordinates on [x0, x0 + 150].
                    xs = [x0, x0 + 50, x0 + 100, x0 + 150]
                    ys = [y0, y0 + 50, y0 + 100, y0 + 150]
                    def quad(t0, t1, k):  # Bezier ordinates of t^2 on [t0, t1], degree 3
                        return [t0 * t0, t0 * (2 * t1 + t0) / 3, t1 * (2 * t0 + t1) / 3, t1 * t1][k]
                    z = (quad(x0, x0 + 150, j) - quad(y0, y0 + 150, i)) / 200
                    points.append((xs[j], ys[i], z))
            patches.append(points)
    return patches


def write_torus_obj(path, comment):
    # A torus (tube radius 50 about a circle of radius 120) as one rational
    # biquadratic OBJ surface of 4 x 4 segments: 9 x 9 control points, u
    # (round the tube) varying fastest.
    tube = [(1, 0, 1), (1, 1, H), (0, 1, 1), (-1, 1, H), (-1, 0, 1), (-1, -1, H), (0, -1, 1),
            (1, -1, H), (1, 0, 1)]
    with open(path, "w") as out:
        out.write("".join(f"# {line}\n" for line in comment))
        out.write("o torus\n")
        # u runs round the tube clockwise as seen along v, so that the normal
        # points outwards.
        for cy, sy, wv in tube:                  # v: round the axis
            for cx, sx, wu in reversed(tube):    # u: round the tube
                rho, z = 120 + 50 * cx, 50 * sx
                out.write(f"v {rho * cy:g} {rho * sy:g} {z:g} {number(wu * wv)}\n")
        out.write("cstype rat bezier\ndeg 2 2\nsurf 0 4 0 4")
        for k in range(81):
            out.write(f" {k + 1}" + (" \\\n" if k % 9 == 8 and k < 80 else ""))
        out.write("\nparm u 0 1 2 3 4\nparm v 0 1 2 3 4\nend\n")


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
        # Rows from the top down, so that the normal (along the rows x
        # round the arc) points outwards, as the lit surface shows it.
        patches.append([(100 * x, 100 * y, z) for z in (150, 50, -50, -150) for x, y in arc])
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
write_degrees("examples/sphere.bpt", ["An exact sphere of radius 150: eight rational biquadratic patches",
                                      "(per-patch degrees, with weights)."], sphere())
write_degrees("examples/wave.bpt", ["A single polynomial patch of degree 5 x 2 (per-patch degrees)."], wave())
write_vertices_first("examples/saddle.bpt", ["The saddle z = (x^2 - y^2) / 200: four bicubic patches (vertices first)."],
                     saddle())
write_torus_obj("examples/torus.obj", ["An exact torus: one rational biquadratic Bezier surface of 4 x 4",
                                       "segments (Wavefront OBJ)."])
