"""Raster pictures for BackgroundPicture/: seamless 256 px tiles and 1024 px spirals.

Every tile pattern has a period that divides 256 in x and y, so the right edge continues the
left one and the top continues the bottom whatever corner the engine tiles from.
"""

import math

from svg import Svg, lerp_colour, num

TILE = 256
BLACK, WHITE = "#000000", "#ffffff"
RED, YELLOW = "#e8000b", "#ffe100"
BLUE, GREEN = "#0030f0", "#00a032"


def checker(name, cells, dark, light, about):
    s = Svg(TILE, TILE, about)
    size = TILE // cells
    s.add("rect", x=0, y=0, width=TILE, height=TILE, fill=light)
    for j in range(cells):
        for i in range(cells):
            if (i + j) % 2 == 0:
                s.add("rect", x=i * size, y=j * size, width=size, height=size, fill=dark)
    return name, s


def stripes(name, period, dark, light, about, horizontal=False):
    s = Svg(TILE, TILE, about)
    s.add("rect", x=0, y=0, width=TILE, height=TILE, fill=light)
    half = period // 2
    for k in range(TILE // period):
        if horizontal:
            s.add("rect", x=0, y=k * period, width=TILE, height=half, fill=dark)
        else:
            s.add("rect", x=k * period, y=0, width=half, height=TILE, fill=dark)
    return name, s


def grating(name, period, band, dark, light, about):
    """Vertical sine grating: bands of graded colour, cos profile, dark at the band centres."""
    s = Svg(TILE, TILE, about)
    per = period // band
    for k in range(TILE // band):
        phase = ((k % per) + 0.5) / per * 2 * math.pi
        t = 0.5 - 0.5 * math.cos(phase)
        s.add("rect", x=k * band, y=0, width=band, height=TILE, fill=lerp_colour(dark, light, t))
    return name, s


def diagonal(name, period, dark, light, about):
    """45 degree stripes; the period along x and y divides the tile, so they wrap cleanly."""
    s = Svg(TILE, TILE, about)
    s.add("rect", x=0, y=0, width=TILE, height=TILE, fill=light)
    half = period / 2
    for k in range(-TILE // period - 1, TILE // period + 1):
        a = k * period
        # Band x - y in [a, a + half], drawn past the edges; the canvas clips it. The slanted
        # sides are cut into 16 px steps: nanosvg steps long edges in fixed point and drifts
        # by a pixel over the tile height, which breaks the seam.
        right = [(a + half + t, t) for t in range(0, TILE + 1, 16)]
        left = [(a + t, t) for t in range(TILE, -1, -16)]
        s.polygon(right + left, fill=dark)
    return name, s


def dots(name, spacing, radius, dot, ground, about):
    """Dots on a centred square lattice plus the half-offset lattice (a 45 degree grid)."""
    s = Svg(TILE, TILE, about)
    s.add("rect", x=0, y=0, width=TILE, height=TILE, fill=ground)
    n = TILE // spacing
    for j in range(n):
        for i in range(n):
            s.add("circle", cx=spacing // 2 + i * spacing, cy=spacing // 2 + j * spacing,
                  r=radius, fill=dot)
    # Corner dots sit on the tile edges; each is drawn on both edges so the halves meet.
    for j in range(n + 1):
        for i in range(n + 1):
            s.add("circle", cx=i * spacing, cy=j * spacing, r=radius, fill=dot)
    return name, s


def spiral(name, arms, band, colour, about, centre_dot=True):
    """Archimedean multi-arm spiral on a transparent 1024 px square, clipped to a disc.

    Arm k covers the angles r / c + 2 pi k / arms .. + pi / arms, so every arm has the same
    radial width (pi c / arms = band) from the centre to the rim.
    """
    size, R = 1024, 512.0
    cx = cy = size / 2
    c = band * arms / math.pi
    s = Svg(size, size, about)

    def edge(phi):
        out, r = [], 0.0
        while r < R:
            t = r / c + phi
            out.append((cx + r * math.cos(t), cy + r * math.sin(t)))
            r += 5.0 / math.sqrt(1 + (r / c) ** 2)
        t = R / c + phi
        out.append((cx + R * math.cos(t), cy + R * math.sin(t)))
        return out

    width = math.pi / arms
    for k in range(arms):
        phi = 2 * math.pi * k / arms
        inner = edge(phi)
        outer = edge(phi + width)
        t0 = R / c + phi
        rim = [(cx + R * math.cos(t0 + width * f / 8), cy + R * math.sin(t0 + width * f / 8))
               for f in range(1, 8)]
        s.comment(f"arm {k + 1} of {arms}")
        s.polygon(inner + rim + outer[::-1], fill=colour)
    if centre_dot:
        s.add("circle", cx=num(cx), cy=num(cy), r=band * 0.45, fill=colour)
    return name, s


def build():
    out = []
    out.append(checker("thebigsquare_blackandred", 2, BLACK, RED,
                       "Default raster: big black and red checkerboard, 2x2 squares of 128 px."))
    out.append(checker("thebigsquare_blackandwhite", 2, BLACK, WHITE,
                       "Big black and white checkerboard, 2x2 squares of 128 px."))
    out.append(checker("square_blue", 4, BLUE, WHITE,
                       "Blue and white squares, 4x4 squares of 64 px."))
    out.append(checker("square_green", 4, GREEN, WHITE,
                       "Green and white squares, 4x4 squares of 64 px."))
    out.append(checker("checker_blackandwhite", 8, BLACK, WHITE,
                       "Small black and white checks, 8x8 checks of 32 px."))
    out.append(checker("checker_blue", 8, BLUE, WHITE,
                       "Small blue and white checks, 8x8 checks of 32 px."))
    out.append(checker("checker_green", 8, GREEN, WHITE,
                       "Small green and white checks, 8x8 checks of 32 px."))
    out.append(checker("checker_redandyellow", 8, RED, YELLOW,
                       "Small red and yellow checks, 8x8 checks of 32 px."))
    out.append(stripes("stripes_blue", 64, BLUE, WHITE,
                       "Vertical blue and white stripes, 32 px each."))
    out.append(stripes("stripes_green", 64, GREEN, WHITE,
                       "Vertical green and white stripes, 32 px each."))
    out.append(stripes("stripes_black", 64, BLACK, WHITE,
                       "Vertical black and white stripes, 32 px each."))
    out.append(stripes("stripes_horizontal_blackandwhite", 64, BLACK, WHITE,
                       "Horizontal black and white stripes, 32 px each.", horizontal=True))
    out.append(grating("grating_blackandwhite", 64, 2, BLACK, WHITE,
                       "Vertical sine grating, black to white, period 64 px in 2 px grey bands."))
    out.append(grating("grating_blue", 64, 2, BLUE, WHITE,
                       "Vertical sine grating, blue to white, period 64 px in 2 px bands."))
    out.append(diagonal("grating_diagonal_black", 64, BLACK, WHITE,
                        "Diagonal black and white stripes at 45 degrees, period 64 px along x."))
    out.append(dots("dots_blackandwhite", 64, 16, BLACK, WHITE,
                    "Black dots on white on a 45 degree lattice, 45 px apart."))
    out.append(dots("dots_blue", 64, 16, BLUE, WHITE,
                    "Blue dots on white on a 45 degree lattice, 45 px apart."))
    out.append(dots("dots_green", 64, 16, GREEN, WHITE,
                    "Green dots on white on a 45 degree lattice, 45 px apart."))
    out.append(dots("dots_redonyellow", 64, 16, RED, YELLOW,
                    "Red dots on yellow on a 45 degree lattice, 45 px apart."))

    note = ("Not tiled: the engine lays a plain ground colour taken from the name and turns "
            "this picture over it.\nTransparent outside the arms so the ground shows through.")
    out.append(spiral("spiral_blackandwhite", 6, 36, BLACK,
                      "Six-arm black spiral for the white ground.\n" + note))
    out.append(spiral("spiral_blue", 4, 36, WHITE,
                      "Four-arm white spiral for the blue ground.\n" + note))
    out.append(spiral("spiral_green", 8, 36, BLACK,
                      "Eight-arm black spiral for the green ground.\n" + note))
    out.append(spiral("spiral_black", 6, 36, WHITE,
                      "Six-arm white spiral for the black ground.\n" + note))
    out.append(spiral("spiral_red", 3, 40, RED,
                      "Three-arm red spiral for the white ground.\n" + note))
    return [(f"BackgroundPicture/{name}.svg", s) for name, s in out]
