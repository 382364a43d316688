"""Art of the bird game: bird strips, course backgrounds and pipes."""

import math
import random

from svg import Svg, num

INK = "#2b2233"  # outline colour shared by the characters

# --------------------------------------------------------------------------------------------
# Birds: 3 frames of 64x48 side by side (wings up, middle, down), facing right.

BIRDS = [
    dict(name="sunny", body="#ffd43b", belly="#fff1a8", wing="#ffab1a", beak="#ff7b1c",
         tail="#f0a000", extra=None),
    dict(name="cardinal", body="#e8413c", belly="#ffb9a8", wing="#b3261f", beak="#ffb020",
         tail="#a8201b", extra="crest"),
    dict(name="jay", body="#3d8ff0", belly="#e4f2ff", wing="#1d5bb8", beak="#ffc43b",
         tail="#1d5bb8", extra="tuft"),
    dict(name="parrot", body="#3cc45a", belly="#d2f7a6", wing="#1a8a3c", beak="#f5e6a0",
         tail="#e8413c", extra="parrot"),
    dict(name="owl", body="#a0704a", belly="#ecd2a8", wing="#72482c", beak="#ffb020",
         tail="#72482c", extra="owl"),
]

WING = "M0,0 C-3,-11 -19,-12 -22,-3 C-19,4 -7,6 0,0 Z"
WING_ANGLES = [("up", 42), ("middle", 0), ("down", -38)]


def bird_frame(s, b, angle, bob):
    owl = b["extra"] == "owl"
    # Tail behind the body.
    if b["extra"] == "parrot":
        s.path("M14,27 L1,33 L3,37 L15,31 Z", fill="#2f6fd8", stroke=INK, stroke_width=1.5,
               stroke_linejoin="round")
        s.path("M14,24 L0,25 L1,30 L15,29 Z", fill=b["tail"], stroke=INK, stroke_width=1.5,
               stroke_linejoin="round")
    else:
        s.path("M15,22 L4,16 L6,24 L3,31 L15,29 Z", fill=b["tail"], stroke=INK, stroke_width=1.5,
               stroke_linejoin="round")
    # Head decorations behind the body outline.
    if b["extra"] == "crest":
        s.path("M30,12 L33,1 L37,9 L42,2 L42,13 Z", fill=b["body"], stroke=INK,
               stroke_width=1.5, stroke_linejoin="round")
    elif b["extra"] == "tuft":
        s.path("M32,12 C31,6 34,3 38,3 C36,6 37,8 40,10 C41,6 45,5 47,7 C44,8 43,11 43,14 Z",
               fill=b["wing"], stroke=INK, stroke_width=1.5, stroke_linejoin="round")
    elif owl:
        s.path("M23,14 L21,4 L30,11 Z", fill=b["wing"], stroke=INK, stroke_width=1.5,
               stroke_linejoin="round")
        s.path("M38,11 L45,3 L45,15 Z", fill=b["wing"], stroke=INK, stroke_width=1.5,
               stroke_linejoin="round")
    s.add("ellipse", cx=31, cy=26 + bob, rx=19, ry=16, fill=b["body"], stroke=INK,
          stroke_width=2)
    s.add("ellipse", cx=34, cy=32 + bob, rx=12, ry=8, fill=b["belly"])
    if owl:
        for x, y in [(30, 30), (35, 33), (40, 30), (33, 36)]:
            s.path(f"M{x - 2},{y + bob} L{x},{y + 2 + bob} L{x + 2},{y + bob}", fill="none",
                   stroke=b["wing"], stroke_width=1.2, stroke_linecap="round")
    # Glossy highlight on the crown.
    s.add("ellipse", cx=27, cy=15 + bob, rx=7, ry=3, fill="#ffffff", fill_opacity=0.35)
    # Eye.
    if owl:
        s.add("circle", cx=41, cy=20 + bob, r=8, fill="#fff4d6", stroke=INK, stroke_width=1.5)
        s.add("circle", cx=43, cy=20 + bob, r=4.5, fill="#ff9d1c")
        s.add("circle", cx=43.5, cy=20 + bob, r=2.6, fill=INK)
        s.add("circle", cx=44.5, cy=18.8 + bob, r=1, fill="#ffffff")
    else:
        s.add("circle", cx=41, cy=19 + bob, r=6.5, fill="#ffffff", stroke=INK, stroke_width=1.5)
        s.add("circle", cx=43, cy=19.5 + bob, r=3.2, fill=INK)
        s.add("circle", cx=44.2, cy=18 + bob, r=1.2, fill="#ffffff")
    if not owl:
        s.add("ellipse", cx=40, cy=28 + bob, rx=3.2, ry=2, fill="#ff6f91", fill_opacity=0.55)
    # Beak.
    if b["extra"] == "parrot":
        s.path(f"M47,{21 + bob} C54,{19 + bob} 59,{23 + bob} 57,{31 + bob} "
               f"C55,{28 + bob} 52,{27 + bob} 47,{28 + bob} Z",
               fill=b["beak"], stroke=INK, stroke_width=1.5, stroke_linejoin="round")
    elif owl:
        s.path(f"M46,{24 + bob} L53,{26 + bob} L47,{30 + bob} Z", fill=b["beak"], stroke=INK,
               stroke_width=1.5, stroke_linejoin="round")
    else:
        s.path(f"M47,{21 + bob} L60,{25 + bob} L47,{27 + bob} Z", fill=b["beak"], stroke=INK,
               stroke_width=1.5, stroke_linejoin="round")
        s.path(f"M47,{27 + bob} L57,{27 + bob} L47,{31 + bob} Z", fill="#e05a10", stroke=INK,
               stroke_width=1.5, stroke_linejoin="round")
    # Wing on top, turned about the shoulder.
    s.open("g", transform=f"translate(28,{27 + bob}) rotate({angle})")
    s.path(WING, fill=b["wing"], stroke=INK, stroke_width=1.5, stroke_linejoin="round")
    s.path("M-6,-2 C-10,-6 -15,-6 -18,-3", fill="none", stroke="#ffffff", stroke_opacity=0.4,
           stroke_width=1.5, stroke_linecap="round")
    if b["extra"] == "parrot":
        s.path("M-22,-3 C-21,-6 -18,-7 -15,-6 C-17,-3 -18,0 -16,3 C-19,2 -21,0 -22,-3 Z",
               fill="#2f6fd8")
    s.close("g")


def bird(index):
    b = BIRDS[index]
    s = Svg(192, 48, f"Bird skin {index} ({b['name']}): three 64x48 frames, wings up, middle, "
                     "down; faces right.")
    for i, (label, angle) in enumerate(WING_ANGLES):
        s.comment(f"frame {i}: wings {label}")
        s.open("g", transform=f"translate({64 * i},0)")
        bird_frame(s, b, angle, -1 if label == "up" else (1 if label == "down" else 0))
        s.close("g")
    return s


# --------------------------------------------------------------------------------------------
# Course backgrounds: 1000x700, tile horizontally, drawn see-through so the raster shows.

W, H, GROUND = 1000, 700, 640


def ridge(base, waves, step=10):
    """Silhouette y(x) from whole-number sine waves, so y(0) == y(W)."""
    out = []
    for x in range(0, W + 1, step):
        y = base + sum(a * math.sin(2 * math.pi * (k * x / W) + p) for a, k, p in waves)
        out.append((x, y))
    return out


def band(s, top, bottom, **kw):
    """Fills between two silhouettes; where top dips under bottom the band is empty, so
    layers never overlap and their see-through colours do not add up."""
    upper = [(x, min(y, yb)) for (x, y), (_, yb) in zip(top, bottom)]
    s.polygon(upper + bottom[::-1], **kw)


def flat(y):
    return [(x, y) for x in range(0, W + 1, 10)]


def at(line, x):
    """Height of a silhouette at x (linear between samples)."""
    x = x % W
    i = int(x // 10)
    (x0, y0), (x1, y1) = line[i], line[min(i + 1, len(line) - 1)]
    return y0 + (y1 - y0) * (x - x0) / 10


def wrapped(s, x, half, draw):
    """Draws an item at x, and again one course width away when it crosses an edge."""
    draw(x)
    if x + half > W:
        draw(x - W)
    if x - half < 0:
        draw(x + W)


def cloud(s, x, y, scale, opacity=0.55):
    k = scale
    d = (f"M{num(x - 40 * k)},{num(y)} "
         f"a{num(14 * k)},{num(14 * k)} 0 0 1 {num(12 * k)},{num(-16 * k)} "
         f"a{num(20 * k)},{num(20 * k)} 0 0 1 {num(34 * k)},{num(-10 * k)} "
         f"a{num(17 * k)},{num(17 * k)} 0 0 1 {num(28 * k)},{num(8 * k)} "
         f"a{num(13 * k)},{num(13 * k)} 0 0 1 {num(6 * k)},{num(18 * k)} Z")
    s.path(d, fill="#ffffff", fill_opacity=opacity)


def clouds(s, items):
    s.comment("clouds")
    for x, y, k in items:
        wrapped(s, x, 45 * k, lambda xx, y=y, k=k: cloud(s, xx, y, k))


def ground_strip(s, top_colour, body_colour, about):
    # Opaque: the scene draws this strip again in front of the pipes and fills the ground below
    # it with the body colour, and pipes must not show through either.
    s.comment(f"ground strip ({about}), opaque")
    s.add("rect", x=0, y=GROUND, width=W, height=H - GROUND, fill=body_colour)
    s.add("rect", x=0, y=GROUND, width=W, height=8, fill=top_colour, fill_opacity=0.85)


def round_tree(s, x, base, size, crown, trunk, opacity):
    s.add("rect", x=num(x - size * 0.12), y=num(base - size * 0.74), width=num(size * 0.24),
          height=num(size * 0.74), fill=trunk, fill_opacity=opacity)
    s.add("circle", cx=num(x), cy=num(base - size * 1.25), r=num(size * 0.55), fill=crown,
          fill_opacity=opacity)


def pine(s, x, base, size, colour, opacity, snow=False):
    """One polygon per tree (tiers and trunk), so a see-through tree has no darker overlaps."""
    w, h = size * 0.5, size * 1.6
    tiers = [(base - h + t * h * 0.25, w * (0.55 + 0.225 * t)) for t in range(3)]
    side = []  # left outline from the tip down; the right one mirrors it
    for t, (top, spread) in enumerate(tiers):
        bottom = top + h * 0.45
        if t > 0:
            notch = side[-1][1]
            side.append((spread * (notch - top) / (h * 0.45) * 0.8, notch))
        side.append((spread, bottom))
    trunk = w * 0.12
    left = [(x - dx, y) for dx, y in side] + [(x - trunk, side[-1][1]), (x - trunk, base)]
    right = [(x + dx, y) for dx, y in side] + [(x + trunk, side[-1][1]), (x + trunk, base)]
    s.polygon([(x, tiers[0][0])] + left + right[::-1], fill=colour, fill_opacity=opacity)
    if snow:
        top = tiers[0][0]
        s.polygon([(x, top), (x - w * 0.22, top + h * 0.16), (x, top + h * 0.11),
                   (x + w * 0.22, top + h * 0.16)], fill="#ffffff", fill_opacity=0.6)


def bg_meadow():
    s = Svg(W, H, "Course background 0: meadow hills, clouds and trees. 10 world units wide,\n"
                  "tiles horizontally; see-through so the raster behind stays visible.")
    rnd = random.Random(10)
    s.comment("sun")
    s.add("circle", cx=800, cy=120, r=56, fill="#ffe066", fill_opacity=0.45)
    clouds(s, [(120, 150, 1.2), (420, 90, 0.9), (640, 200, 1.4), (960, 120, 1.0)])
    far = ridge(470, [(40, 1, 0.3), (25, 3, 1.7), (12, 7, 0.4)])
    near = ridge(555, [(30, 2, 2.1), (18, 5, 0.2), (8, 9, 1.1)])
    s.comment("far hills")
    band(s, far, near, fill="#a6dc9c", fill_opacity=0.32)
    s.comment("near hills")
    band(s, near, flat(GROUND), fill="#3f9f4a", fill_opacity=0.45)
    s.comment("trees on the near hills")
    for x in [90, 260, 300, 530, 760, 905]:
        size = 34 + rnd.random() * 14
        base = at(near, x) + 14
        wrapped(s, x, size, lambda xx, base=base, size=size:
                round_tree(s, xx, base, size, "#2f8a3a", "#7a5230", 0.5))
    ground_strip(s, "#5cc15a", "#7a5230", "grass on dirt")
    s.comment("grass tufts")
    for x in range(25, W, 50):
        s.path(f"M{x - 6},{GROUND + 8} L{x - 3},{GROUND + 18} L{x},{GROUND + 8} "
               f"L{x + 3},{GROUND + 18} L{x + 6},{GROUND + 8} Z", fill="#3f9a3f",
               fill_opacity=0.8)
    return s


def skyline(rnd, base, min_h, max_h, min_w, max_w):
    """Step outline of buildings whose widths add up to exactly one course width."""
    widths = []
    while sum(widths) < W - max_w:
        widths.append(rnd.randint(min_w, max_w))
    widths.append(W - sum(widths))
    x, blocks = 0, []
    for w in widths:
        blocks.append((x, w, base - rnd.randint(min_h, max_h)))
        x += w
    return blocks


def roof(blocks, x):
    for bx, w, top in blocks:
        if bx <= x < bx + w:
            return top
    return blocks[-1][2]


def behind(far, near):
    """Outline of the far row where it shows above the near row (steps, no overlap)."""
    cuts = sorted({b[0] for b in far} | {b[0] for b in near} | {W})
    upper, lower = [], []
    for x0, x1 in zip(cuts, cuts[1:]):
        mid = (x0 + x1) / 2
        bottom = roof(near, mid)
        top = min(roof(far, mid), bottom)
        upper += [(x0, top), (x1, top)]
        lower += [(x0, bottom), (x1, bottom)]
    return upper + lower[::-1]


def bg_city():
    s = Svg(W, H, "Course background 1: city skyline at dusk, clouds and a moon. 10 world units\n"
                  "wide, tiles horizontally; see-through so the raster behind stays visible.")
    rnd = random.Random(7)
    s.comment("moon")
    s.add("circle", cx=230, cy=110, r=44, fill="#fff4c4", fill_opacity=0.45)
    clouds(s, [(480, 120, 1.1), (780, 70, 0.8), (40, 210, 0.9)])
    far = skyline(rnd, GROUND, 180, 330, 40, 80)
    blocks = skyline(rnd, GROUND, 80, 220, 50, 110)
    s.comment("far towers, only where they rise above the near row")
    s.polygon(behind(far, blocks), fill="#7d8fbf", fill_opacity=0.3)
    s.comment("near buildings")
    near = [p for bx, w, top in blocks for p in ((bx, top), (bx + w, top))]
    s.polygon([(0, GROUND)] + near + [(W, GROUND)], fill="#34406a", fill_opacity=0.42)
    s.comment("lit windows")
    for x, w, top in blocks:
        cols = max(1, (w - 12) // 16)
        margin = (w - cols * 16 + 6) / 2
        for row in range(int((GROUND - top - 24) // 22)):
            for col in range(cols):
                if rnd.random() < 0.55:
                    s.add("rect", x=num(x + margin + col * 16), y=top + 14 + row * 22,
                          width=10, height=12, fill="#ffe48a", fill_opacity=0.5)
    s.comment("antennas")
    for x, w, top in blocks[1::3]:
        s.add("rect", x=x + w // 2 - 2, y=top - 26, width=4, height=26, fill="#34406a",
              fill_opacity=0.42)
    ground_strip(s, "#8a8f99", "#3d4048", "road")
    s.comment("lane marks")
    for x in range(10, W, 50):
        s.add("rect", x=x, y=GROUND + 30, width=30, height=5, fill="#ffffff", fill_opacity=0.8)
    return s


def bg_forest():
    s = Svg(W, H, "Course background 2: pine forest on rolling hills. 10 world units wide,\n"
                  "tiles horizontally; see-through so the raster behind stays visible.")
    rnd = random.Random(3)
    clouds(s, [(200, 110, 1.0), (560, 160, 1.3), (880, 90, 0.9)])
    far = ridge(500, [(35, 2, 0.8), (15, 5, 2.4)])
    s.comment("hill behind the forest")
    band(s, far, flat(GROUND), fill="#7cc47f", fill_opacity=0.32)
    s.comment("far pines")
    for x in range(15, W, 55):
        x = x + rnd.randint(-10, 10)
        size = 55 + rnd.random() * 25
        wrapped(s, x, size * 0.5, lambda xx, size=size:
                pine(s, xx, GROUND, size, "#3d8a55", 0.3))
    s.comment("near pines")
    for x in range(40, W, 110):
        x = x + rnd.randint(-20, 20)
        size = 90 + rnd.random() * 35
        wrapped(s, x, size * 0.5, lambda xx, size=size:
                pine(s, xx, GROUND, size, "#1f6b3b", 0.42))
    ground_strip(s, "#4fb04c", "#2f7d34", "forest floor")
    s.comment("mushrooms and stones on the floor")
    for x in range(60, W, 125):
        s.add("ellipse", cx=x, cy=GROUND + 30, rx=14, ry=6, fill="#a0a8a0", fill_opacity=0.8)
        s.add("rect", x=x + 40, y=GROUND + 22, width=4, height=10, fill="#f5ecd8",
              fill_opacity=0.85)
        s.path(f"M{x + 35},{GROUND + 23} A7,6 0 0 1 {x + 49},{GROUND + 23} Z", fill="#e8413c",
               fill_opacity=0.85)
    return s


def peaks(base, tops):
    """Mountain outline through (x, height) peaks; repeats the first peak at x + W."""
    tops = sorted(tops) + [(tops[0][0] + W, tops[0][1])]
    out = []
    for (x0, h0), (x1, h1) in zip(tops, tops[1:]):
        valley = (x0 + x1) / 2
        vh = min(h0, h1) * 0.35
        out += [(x0, base - h0), (valley, base - vh)]
    out.append((tops[-1][0], base - tops[-1][1]))
    return out


def bg_winter():
    s = Svg(W, H, "Course background 3: snowy mountains, pines and falling snow. 10 world units\n"
                  "wide, tiles horizontally; see-through so the raster behind stays visible.")
    rnd = random.Random(11)
    clouds(s, [(330, 100, 1.2), (720, 150, 1.0)])
    tops = [(70, 330), (300, 260), (520, 360), (780, 290)]
    line = peaks(GROUND, tops)
    s.comment("mountains (drawn twice, shifted by one width, so the range wraps)")
    for dx in (0, -W):
        body = [(x + dx, y) for x, y in line]
        s.polygon([(body[0][0], GROUND)] + body + [(body[-1][0], GROUND)], fill="#7d95b8",
                  fill_opacity=0.38)
    s.comment("snow caps, cut from the slopes so they never stick out into the sky")
    for i in range(len(tops)):
        peak = line[2 * i]
        right = line[2 * i + 1]
        left = line[2 * i - 1] if i > 0 else (line[-2][0] - W, line[-2][1])

        def down(valley, depth):
            t = depth / (valley[1] - peak[1])
            return (peak[0] + (valley[0] - peak[0]) * t, peak[1] + depth)

        a, b = down(left, 70), down(right, 70)
        zig = [(a[0] + (b[0] - a[0]) * f, peak[1] + d)
               for f, d in [(0.8, 58), (0.6, 82), (0.4, 60), (0.2, 80)]]
        s.polygon([peak, b] + zig + [a], fill="#ffffff", fill_opacity=0.6)
    s.comment("snowy pines")
    for x in range(30, W, 95):
        x = x + rnd.randint(-15, 15)
        size = 60 + rnd.random() * 40
        wrapped(s, x, size * 0.5, lambda xx, size=size:
                pine(s, xx, GROUND, size, "#2f6b5a", 0.42, snow=True))
    s.comment("falling snow")
    for _ in range(60):
        x, y = rnd.uniform(8, W - 8), rnd.uniform(10, GROUND - 20)
        s.add("circle", cx=num(x), cy=num(y), r=num(rnd.uniform(2, 4.5)), fill="#ffffff",
              fill_opacity=0.6)
    ground_strip(s, "#ffffff", "#dce8f5", "snow")
    s.comment("snow drifts")
    for x in range(0, W, 100):
        s.add("ellipse", cx=x + 50, cy=GROUND + 26, rx=36, ry=7, fill="#b8cde6",
              fill_opacity=0.8)
    return s


# --------------------------------------------------------------------------------------------
# Pipes: 96x640, lip at the top; the game flips the piece for the upper pipe.

def pipe_green():
    s = Svg(96, 640, "Pipe 0: classic green pipe, lip at the top (flipped by the game for the "
                     "upper pipe).")
    shade = s.horizontal("pipeShade", [(0, "#1e6e2a"), (0.25, "#7ee06a"), (0.4, "#5cc94a"),
                                       (0.8, "#2f9a3a"), (1, "#185c22")])
    lip = s.horizontal("lipShade", [(0, "#1e6e2a"), (0.25, "#8ef07a"), (0.4, "#66d455"),
                                    (0.8, "#33a33f"), (1, "#185c22")])
    s.comment("body")
    s.add("rect", x=9, y=38, width=78, height=604, fill=shade, stroke="#103d16", stroke_width=3)
    s.comment("shadow under the lip")
    s.add("rect", x=10.5, y=39.5, width=75, height=10, fill="#000000", fill_opacity=0.25)
    s.comment("glint")
    s.add("rect", x=24, y=56, width=6, height=584, fill="#ffffff", fill_opacity=0.35)
    s.comment("lip")
    s.add("rect", x=2.5, y=2.5, width=91, height=38, rx=4, fill=lip, stroke="#103d16",
          stroke_width=3)
    s.add("rect", x=14, y=8, width=8, height=27, rx=2, fill="#ffffff", fill_opacity=0.4)
    return s


def pipe_brick():
    s = Svg(96, 640, "Pipe 1: brick column with a stone cap at the top (flipped by the game for "
                     "the upper pipe).")
    shade = s.horizontal("brickShade", [(0, "#000000", 0.35), (0.3, "#ffffff", 0.12),
                                        (0.55, "#000000", 0), (1, "#000000", 0.4)])
    cap = s.vertical("capShade", [(0, "#d9d4cc"), (1, "#8f8a82")])
    s.comment("mortar")
    s.add("rect", x=9, y=38, width=78, height=604, fill="#e2d3bd")
    s.comment("bricks: rows of 20 px, every other row offset by half a brick")
    colours = ["#b5533c", "#a84a35", "#c05f45", "#9e4430"]
    for row in range(30):
        y = 42 + row * 20
        offset = 0 if row % 2 == 0 else -13
        x = 9 + offset
        col = 0
        while x < 87:
            x0, x1 = max(x + 1.5, 10.5), min(x + 24.5, 85.5)
            if x1 - x0 > 2:
                s.add("rect", x=num(x0), y=y, width=num(x1 - x0), height=17,
                      fill=colours[(row * 3 + col) % 4])
            x += 26
            col += 1
    s.comment("round shading and outline")
    s.add("rect", x=9, y=38, width=78, height=604, fill=shade, stroke="#4a2318", stroke_width=3)
    s.comment("stone cap")
    s.add("rect", x=2.5, y=2.5, width=91, height=38, rx=3, fill=cap, stroke="#4d4a45",
          stroke_width=3)
    s.add("rect", x=2.5, y=30, width=91, height=10.5, fill="#000000", fill_opacity=0.18)
    s.path("M20,10 L30,16 M62,8 L58,18 L66,24", fill="none", stroke="#6d6962", stroke_width=1.5,
           stroke_linecap="round")
    return s


def build():
    out = [(f"Flapwing/bird_{i}.svg", bird(i)) for i in range(len(BIRDS))]
    for i, fn in enumerate([bg_meadow, bg_city, bg_forest, bg_winter]):
        out.append((f"Flapwing/bg_{i}.svg", fn()))
    out.append(("Flapwing/pipe_0.svg", pipe_green()))
    out.append(("Flapwing/pipe_1.svg", pipe_brick()))
    return out

