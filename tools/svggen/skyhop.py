"""Art of the platform-jumping game: platforms, player skins, obstacles, spikes, gem, spark."""

import math

from svg import Svg, glow_dot, num

INK = "#2b2233"


def clip(subject, box):
    """Sutherland-Hodgman: clips a polygon to a convex polygon (both counter/clockwise alike)."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def cross(p, q, a, b):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
        d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / d
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    out = subject
    for a, b in zip(box, box[1:] + box[:1]):
        src, out = out, []
        for p, q in zip(src, src[1:] + src[:1]):
            if inside(q, a, b):
                if not inside(p, a, b):
                    out.append(cross(p, q, a, b))
                out.append(q)
            elif inside(p, a, b):
                out.append(cross(p, q, a, b))
        if not out:
            break
    return out


def rounded(x, y, w, h, r, steps=4):
    """Rounded rectangle as a clockwise polygon (screen coordinates), for clipping."""
    out = []
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90),
               (x + r, y + r, 180)]
    for cx, cy, start in corners:
        for i in range(steps + 1):
            a = math.radians(start + 90 * i / steps)
            out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def eye(s, cx, cy, r, look=0.35):
    s.add("circle", cx=cx, cy=cy, r=r, fill="#ffffff", stroke=INK, stroke_width=1.5)
    s.add("circle", cx=num(cx + r * look), cy=cy, r=num(r * 0.55), fill=INK)
    s.add("circle", cx=num(cx + r * look + r * 0.22), cy=num(cy - r * 0.25), r=num(r * 0.2),
          fill="#ffffff")


def blush(s, cx, cy):
    s.add("ellipse", cx=cx, cy=cy, rx=3, ry=1.8, fill="#ff6f91", fill_opacity=0.55)


# --------------------------------------------------------------------------------------------
# Platforms 96x48: a slab seen from slightly above, top face over a front face.

def top_face(bottom, depth=5, n=8, top=2, x0=1, x1=95, r=8):
    """Outline of a top face whose lower edge drips (grass, snow, icing): one path, so the
    outline follows the drips."""
    step = (x1 - x0) / n
    d = [f"M{x0},{top + r}", f"Q{x0},{top} {x0 + r},{top}", f"L{x1 - r},{top}",
         f"Q{x1},{top} {x1},{top + r}", f"L{x1},{bottom - 2}"]
    for i in range(n):
        a = x1 - i * step
        sag = depth * (1.6 if i % 3 == 1 else 1)
        end_y = bottom - 2 if i == n - 1 else bottom
        d.append(f"Q{num(a - step / 2)},{num(bottom + sag)} {num(a - step)},{end_y}")
    d.append("Z")
    return " ".join(d)


def platform_grass():
    s = Svg(96, 48, "Skyhop platform 0: grass-topped dirt block, seen from slightly above.")
    dirt = s.vertical("dirt", [(0, "#a86b3c"), (1, "#6e4224")])
    s.comment("front face")
    s.add("rect", x=3, y=10, width=90, height=36, rx=8, fill=dirt, stroke=INK, stroke_width=2)
    for x, y, r in [(18, 32, 3), (40, 38, 2.5), (62, 30, 3.5), (80, 38, 2.5), (30, 24, 2)]:
        s.add("circle", cx=x, cy=y, r=r, fill="#5a3519")
    s.comment("top face and grass edge")
    s.path(top_face(19), fill="#5ec24a", stroke=INK, stroke_width=2, stroke_linejoin="round")
    s.add("rect", x=8, y=5, width=80, height=5, rx=2.5, fill="#9ae67a")
    return s


def platform_stone():
    s = Svg(96, 48, "Skyhop platform 1: stone slab with blocks, seen from slightly above.")
    face = s.vertical("stoneFace", [(0, "#a3a8b3"), (1, "#6b7280")])
    s.comment("front face with block joints")
    s.add("rect", x=3, y=12, width=90, height=34, rx=6, fill=face, stroke=INK, stroke_width=2)
    s.path("M4,29 L92,29 M26,12 L26,29 M56,12 L56,29 M80,12 L80,29 M14,29 L14,45 M42,29 L42,45 "
           "M70,29 L70,45", fill="none", stroke="#4c525c", stroke_width=1.5)
    s.comment("top face")
    s.add("rect", x=1, y=3, width=94, height=14, rx=5, fill="#c9ced8", stroke=INK,
          stroke_width=2)
    s.add("rect", x=7, y=6, width=50, height=3, rx=1.5, fill="#eef1f5")
    s.path("M66,8 L72,11 L70,14", fill="none", stroke="#8b919c", stroke_width=1.2,
           stroke_linecap="round")
    return s


def platform_winter():
    s = Svg(96, 48, "Skyhop platform 2 (winter): snow-topped ice block, seen from slightly "
                    "above.")
    ice = s.vertical("ice", [(0, "#c8eeff"), (1, "#5fb3e6")])
    s.comment("ice front face with shine and cracks")
    s.add("rect", x=3, y=10, width=90, height=36, rx=7, fill=ice, stroke="#24577e",
          stroke_width=2)
    s.path("M12,26 L20,34 M16,40 L28,24", fill="none", stroke="#ffffff", stroke_opacity=0.7,
           stroke_width=2.5, stroke_linecap="round")
    s.path("M66,30 L72,36 L70,42 M72,36 L80,34", fill="none", stroke="#2f78b0",
           stroke_opacity=0.6, stroke_width=1.2, stroke_linecap="round")
    s.comment("snow top with drips")
    s.path(top_face(19, depth=6, n=6), fill="#ffffff", stroke="#24577e", stroke_width=2,
           stroke_linejoin="round")
    s.add("rect", x=10, y=12, width=76, height=4, rx=2, fill="#dcefff")
    return s


def platform_candy():
    s = Svg(96, 48, "Skyhop platform 3: candy block with pink icing and sprinkles.")
    s.comment("striped candy body (stripes cut to the rounded body by the generator)")
    body = rounded(3, 10, 90, 36, 8)
    s.add("rect", x=3, y=10, width=90, height=36, rx=8, fill="#ffffff")
    for k in range(-2, 12):
        a = k * 14
        band = [(a, 10), (a + 7, 10), (a + 7 + 36, 46), (a + 36, 46)]
        part = clip(band, body)
        if len(part) >= 3:
            s.polygon(part, fill="#ff4f7b")
    s.add("rect", x=3, y=10, width=90, height=36, rx=8, fill="none", stroke=INK,
          stroke_width=2)
    s.comment("icing top with drips")
    s.path(top_face(19, depth=7, n=7), fill="#ffb3d1", stroke=INK, stroke_width=2,
           stroke_linejoin="round")
    s.add("rect", x=9, y=5, width=60, height=4, rx=2, fill="#ffe0ee")
    colours = ["#ffe14d", "#4dd2ff", "#7cdb5a", "#ffffff", "#b07cff"]
    for i, (x, y, a) in enumerate([(20, 13, 30), (34, 11, -40), (50, 14, 10), (63, 11, 60),
                                   (76, 14, -20), (86, 10, 45), (12, 9, -60)]):
        s.add("rect", x=-3, y=-1, width=6, height=2, rx=1, fill=colours[i % len(colours)],
              transform=f"translate({x},{y}) rotate({a})")
    return s


# --------------------------------------------------------------------------------------------
# Player skins 48x64, feet at the bottom, facing right.

def player_slime(s):
    s.path("M24,12 C31,22 44,32 44,47 C44,57 36,62 24,62 C12,62 4,57 4,47 C4,32 17,22 24,12 Z",
           fill="#5fd35f", stroke=INK, stroke_width=2)
    s.path("M13,44 C13,36 17,30 21,26", fill="none", stroke="#ffffff", stroke_opacity=0.6,
           stroke_width=3, stroke_linecap="round")
    eye(s, 26, 44, 4.5)
    eye(s, 37, 44, 4.5)
    s.path("M29,53 Q33,57 37,53", fill="none", stroke=INK, stroke_width=1.8,
           stroke_linecap="round")
    blush(s, 22, 52)
    blush(s, 41, 51)


def player_cat(s):
    s.path("M10,52 C1,48 2,36 8,34", fill="none", stroke=INK, stroke_width=6,
           stroke_linecap="round")
    s.path("M10,52 C1,48 2,36 8,34", fill="none", stroke="#ff9f43", stroke_width=3.5,
           stroke_linecap="round")
    s.add("ellipse", cx=22, cy=51, rx=14, ry=11, fill="#ff9f43", stroke=INK, stroke_width=2)
    s.add("ellipse", cx=16, cy=61, rx=4, ry=2.5, fill="#ffd2a1", stroke=INK, stroke_width=1.5)
    s.add("ellipse", cx=29, cy=61, rx=4, ry=2.5, fill="#ffd2a1", stroke=INK, stroke_width=1.5)
    s.path("M17,24 L18,9 L27,18 Z", fill="#ff9f43", stroke=INK, stroke_width=2,
           stroke_linejoin="round")
    s.path("M33,18 L42,10 L42,25 Z", fill="#ff9f43", stroke=INK, stroke_width=2,
           stroke_linejoin="round")
    s.path("M20,20 L20,13 L25,18 Z M37,18 L40,15 L40,21 Z", fill="#ffb3c6")
    s.add("circle", cx=29, cy=31, r=14, fill="#ff9f43", stroke=INK, stroke_width=2)
    s.path("M18,24 L22,25 M17,29 L21,29", fill="none", stroke="#d9761c", stroke_width=2,
           stroke_linecap="round")
    s.add("ellipse", cx=36, cy=37, rx=7, ry=5, fill="#ffe2c4")
    eye(s, 28, 29, 4)
    eye(s, 38, 29, 4)
    s.path("M39,35 L43,35 L41,38 Z", fill="#ff6f91", stroke=INK, stroke_width=1,
           stroke_linejoin="round")
    s.path("M44,36 L48,35 M44,39 L48,40", fill="none", stroke=INK, stroke_width=1,
           stroke_linecap="round")
    s.path("M31,48 L34,56 M24,47 L26,55", fill="none", stroke="#d9761c", stroke_width=2,
           stroke_linecap="round")


def player_penguin(s):
    s.add("ellipse", cx=17, cy=62, rx=5, ry=2.5, fill="#ff9f1c", stroke=INK, stroke_width=1.5)
    s.add("ellipse", cx=31, cy=62, rx=5, ry=2.5, fill="#ff9f1c", stroke=INK, stroke_width=1.5)
    s.add("ellipse", cx=23, cy=39, rx=17, ry=22, fill="#34425a", stroke=INK, stroke_width=2)
    s.path("M9,36 C2,42 3,50 6,53 C9,50 11,44 11,40 Z", fill="#2a3548", stroke=INK,
           stroke_width=1.5, stroke_linejoin="round")
    s.add("ellipse", cx=27, cy=44, rx=11, ry=15, fill="#ffffff")
    s.add("ellipse", cx=29, cy=29, rx=10, ry=8, fill="#ffffff")
    eye(s, 26, 28, 4)
    eye(s, 35, 28, 4)
    s.path("M37,32 L46,35 L37,38 Z", fill="#ff9f1c", stroke=INK, stroke_width=1.5,
           stroke_linejoin="round")
    blush(s, 30, 38)
    s.add("ellipse", cx=17, cy=26, rx=4, ry=2, fill="#ffffff", fill_opacity=0.3)


def player_robot(s):
    s.add("line", x1=24, y1=12, x2=24, y2=4, stroke=INK, stroke_width=2)
    s.add("circle", cx=24, cy=4, r=3, fill="#ff4f4f", stroke=INK, stroke_width=1.5)
    s.add("rect", x=12, y=50, width=8, height=10, fill="#5f6b7d", stroke=INK, stroke_width=1.5)
    s.add("rect", x=28, y=50, width=8, height=10, fill="#5f6b7d", stroke=INK, stroke_width=1.5)
    s.add("rect", x=10, y=59, width=12, height=4, rx=2, fill="#3d4656", stroke=INK,
          stroke_width=1.5)
    s.add("rect", x=26, y=59, width=14, height=4, rx=2, fill="#3d4656", stroke=INK,
          stroke_width=1.5)
    s.add("rect", x=9, y=34, width=30, height=19, rx=5, fill="#a9b6c8", stroke=INK,
          stroke_width=2)
    s.add("rect", x=15, y=39, width=12, height=8, rx=2, fill="#3d4656")
    s.add("circle", cx=18, cy=43, r=1.8, fill="#5fe38a")
    s.add("circle", cx=24, cy=43, r=1.8, fill="#ffd43b")
    s.add("rect", x=6, y=12, width=36, height=23, rx=7, fill="#c8d3e2", stroke=INK,
          stroke_width=2)
    s.add("rect", x=17, y=16, width=23, height=13, rx=5, fill="#22303f")
    s.add("rect", x=24, y=19, width=5, height=6, rx=2.5, fill="#5ff0ff")
    s.add("rect", x=33, y=19, width=5, height=6, rx=2.5, fill="#5ff0ff")
    s.add("rect", x=9, y=15, width=5, height=3, rx=1.5, fill="#ffffff", fill_opacity=0.6)
    s.add("circle", cx=8, cy=24, r=3, fill="#8c99ab", stroke=INK, stroke_width=1.5)


def player_frog(s):
    s.add("ellipse", cx=13, cy=60, rx=6, ry=3, fill="#5aae33", stroke=INK, stroke_width=1.5)
    s.add("ellipse", cx=33, cy=60, rx=7, ry=3, fill="#5aae33", stroke=INK, stroke_width=1.5)
    s.add("ellipse", cx=23, cy=48, rx=19, ry=13, fill="#7ccf4a", stroke=INK, stroke_width=2)
    s.add("ellipse", cx=26, cy=52, rx=12, ry=7, fill="#d8f5a8")
    s.add("circle", cx=19, cy=34, r=8, fill="#7ccf4a", stroke=INK, stroke_width=2)
    s.add("circle", cx=33, cy=34, r=8, fill="#7ccf4a", stroke=INK, stroke_width=2)
    s.add("ellipse", cx=24, cy=41, rx=14, ry=5, fill="#7ccf4a")
    eye(s, 20, 34, 5, look=0.4)
    eye(s, 34, 34, 5, look=0.4)
    s.path("M24,46 Q33,52 41,44", fill="none", stroke=INK, stroke_width=1.8,
           stroke_linecap="round")
    blush(s, 17, 45)
    blush(s, 38, 49)


def player_bunny(s):
    s.add("ellipse", cx=20, cy=14, rx=4.5, ry=12, fill="#f7f1f5", stroke=INK, stroke_width=2,
          transform="rotate(-12 20 14)")
    s.add("ellipse", cx=30, cy=13, rx=4.5, ry=12, fill="#f7f1f5", stroke=INK, stroke_width=2,
          transform="rotate(14 30 13)")
    s.add("ellipse", cx=20, cy=15, rx=2, ry=8, fill="#ffb3c6", transform="rotate(-12 20 15)")
    s.add("ellipse", cx=30, cy=14, rx=2, ry=8, fill="#ffb3c6", transform="rotate(14 30 14)")
    s.add("circle", cx=8, cy=51, r=5, fill="#ffffff", stroke=INK, stroke_width=1.5)
    s.add("ellipse", cx=22, cy=51, rx=13, ry=11, fill="#f7f1f5", stroke=INK, stroke_width=2)
    s.add("ellipse", cx=16, cy=61, rx=5, ry=2.5, fill="#f7f1f5", stroke=INK, stroke_width=1.5)
    s.add("ellipse", cx=30, cy=61, rx=5, ry=2.5, fill="#f7f1f5", stroke=INK, stroke_width=1.5)
    s.add("circle", cx=27, cy=34, r=13, fill="#f7f1f5", stroke=INK, stroke_width=2)
    eye(s, 27, 32, 3.8)
    eye(s, 36, 32, 3.8)
    s.add("ellipse", cx=39.5, cy=38, rx=2.2, ry=1.6, fill="#ff6f91")
    s.path("M37,41 Q39.5,43 42,41", fill="none", stroke=INK, stroke_width=1.2,
           stroke_linecap="round")
    blush(s, 24, 40)


def player_ghost(s):
    s.path("M7,57 L7,30 A17,17 0 0 1 41,30 L41,57 Q37.5,63 34,57 Q30.5,63 27,57 Q23.5,63 20,57 "
           "Q16.5,63 13,57 Q10,63 7,57 Z", fill="#efeaff", stroke=INK, stroke_width=2,
           stroke_linejoin="round")
    s.path("M13,28 C13,22 17,18 21,17", fill="none", stroke="#ffffff", stroke_width=3,
           stroke_linecap="round")
    s.add("ellipse", cx=27, cy=31, rx=3.2, ry=4.5, fill=INK)
    s.add("ellipse", cx=36, cy=31, rx=3.2, ry=4.5, fill=INK)
    s.add("circle", cx=28, cy=29.5, r=1.2, fill="#ffffff")
    s.add("circle", cx=37, cy=29.5, r=1.2, fill="#ffffff")
    s.add("ellipse", cx=33, cy=40, rx=3, ry=2.5, fill="#7a5cc2")
    blush(s, 24, 38)
    blush(s, 40, 37)
    s.path("M41,40 Q46,42 44,46", fill="none", stroke=INK, stroke_width=2,
           stroke_linecap="round")


def player_fox(s):
    s.path("M14,50 C2,52 -1,40 4,32 C8,38 12,42 18,44 Z", fill="#ff7b2e", stroke=INK,
           stroke_width=2, stroke_linejoin="round")
    s.path("M4,32 C3,36 3,39 5,42 C7,40 8,37 4,32 Z", fill="#ffffff")
    s.add("ellipse", cx=23, cy=51, rx=13, ry=11, fill="#ff7b2e", stroke=INK, stroke_width=2)
    s.add("ellipse", cx=26, cy=54, rx=7, ry=7, fill="#fff1e0")
    s.add("ellipse", cx=17, cy=61, rx=4.5, ry=2.5, fill="#3a2a2a", stroke=INK, stroke_width=1)
    s.add("ellipse", cx=30, cy=61, rx=4.5, ry=2.5, fill="#3a2a2a", stroke=INK, stroke_width=1)
    s.path("M16,25 L17,8 L26,19 Z", fill="#ff7b2e", stroke=INK, stroke_width=2,
           stroke_linejoin="round")
    s.path("M31,18 L40,8 L40,25 Z", fill="#ff7b2e", stroke=INK, stroke_width=2,
           stroke_linejoin="round")
    s.path("M19,20 L19,13 L24,19 Z M35,17 L38,13 L38,21 Z", fill="#3a2a2a")
    s.path("M14,31 C14,22 20,17 28,17 C36,17 40,22 41,28 L47,34 C46,38 42,40 36,41 "
           "C28,44 14,42 14,31 Z", fill="#ff7b2e", stroke=INK, stroke_width=2,
           stroke_linejoin="round")
    s.path("M27,35 C33,33 40,33 47,34 C46,38 42,40 36,41 C31,42 27,40 27,35 Z",
           fill="#fff1e0")
    s.add("circle", cx=46.5, cy=34, r=1.8, fill=INK)
    eye(s, 27, 27, 3.8)
    eye(s, 36, 26, 3.8)
    blush(s, 24, 35)


PLAYERS = [
    ("slime", player_slime), ("cat", player_cat), ("penguin", player_penguin),
    ("robot", player_robot), ("frog", player_frog), ("bunny", player_bunny),
    ("ghost", player_ghost), ("fox", player_fox),
]


def player(index):
    name, draw = PLAYERS[index]
    s = Svg(48, 64, f"Skyhop player skin {index} ({name}), faces right, feet at the bottom.")
    draw(s)
    return s


# --------------------------------------------------------------------------------------------
# Obstacles, about 40x48, standing on the bottom edge.

def obstacle_rock():
    s = Svg(40, 48, "Skyhop obstacle (common 0): a grey boulder.")
    s.path("M3,46 L2,33 L8,21 L18,13 L29,15 L36,25 L38,37 L37,46 Z", fill="#8c9099", stroke=INK,
           stroke_width=2, stroke_linejoin="round")
    s.path("M8,21 L18,13 L29,15 L24,24 L12,27 Z", fill="#b3b8c1")
    s.path("M29,15 L36,25 L38,37 L30,33 L24,24 Z", fill="#70757e")
    s.path("M12,27 L24,24 L30,33 L22,40 L10,37 Z", fill="#9ca1aa")
    s.path("M16,33 L20,36 L19,41", fill="none", stroke="#4f535b", stroke_width=1.3,
           stroke_linecap="round", stroke_linejoin="round")
    s.add("ellipse", cx=15, cy=19, rx=4, ry=1.8, fill="#ffffff", fill_opacity=0.45,
          transform="rotate(-30 15 19)")
    return s


def obstacle_barrel():
    s = Svg(40, 48, "Skyhop obstacle (common 1): a wooden barrel with metal bands.")
    wood = s.horizontal("barrelWood", [(0, "#7a4522"), (0.35, "#c7864c"), (0.6, "#b5733f"),
                                       (1, "#6b3b1c")])
    s.path("M9,7 C4,18 4,34 9,46 L31,46 C36,34 36,18 31,7 Z", fill=wood, stroke=INK,
           stroke_width=2, stroke_linejoin="round")
    s.path("M15,9 C13,20 13,34 15,45 M25,9 C27,20 27,34 25,45", fill="none", stroke="#6b3b1c",
           stroke_width=1.3)
    s.path("M6.5,15 L33.5,15 M6,37 L34,37", fill="none", stroke="#5d6470", stroke_width=3.5)
    s.path("M6.5,15 L33.5,15 M6,37 L34,37", fill="none", stroke="#a8b0bc", stroke_width=1.2)
    s.add("ellipse", cx=20, cy=7, rx=11, ry=4, fill="#d79a5c", stroke=INK, stroke_width=2)
    s.add("ellipse", cx=20, cy=7, rx=7, ry=2.2, fill="#b5733f")
    return s


def obstacle_bush():
    s = Svg(40, 48, "Skyhop obstacle (grass 0): a round leafy bush with berries.")
    s.path("M3,46 C0,38 3,31 9,30 C8,22 15,17 21,20 C24,14 33,16 34,24 C40,26 41,36 37,46 Z",
           fill="#3fa34d", stroke=INK, stroke_width=2, stroke_linejoin="round")
    s.path("M9,30 C12,28 15,29 17,31 M21,20 C23,22 24,25 24,28 M34,24 C32,26 31,29 31,31",
           fill="none", stroke="#2a7a36", stroke_width=1.5, stroke_linecap="round")
    s.path("M10,24 C12,21 15,20 17,21", fill="none", stroke="#8fe08a", stroke_width=2,
           stroke_linecap="round")
    for x, y in [(12, 37), (20, 33), (28, 39), (33, 31), (17, 42)]:
        s.add("circle", cx=x, cy=y, r=2.4, fill="#e8413c", stroke=INK, stroke_width=1)
        s.add("circle", cx=x - 0.7, cy=y - 0.8, r=0.7, fill="#ffffff")
    return s


def obstacle_stump():
    s = Svg(40, 48, "Skyhop obstacle (grass 1): a tree stump with a sprout.")
    bark = s.horizontal("bark", [(0, "#5e3a1f"), (0.4, "#9a6238"), (1, "#5a361c")])
    s.path("M7,20 L7,42 C5,44 3,46 2,47 L38,47 C37,46 35,44 33,42 L33,20 Z", fill=bark,
           stroke=INK, stroke_width=2, stroke_linejoin="round")
    s.path("M13,25 L13,40 M21,27 L21,44 M28,24 L28,38", fill="none", stroke="#4a2c16",
           stroke_width=1.3, stroke_linecap="round")
    s.add("ellipse", cx=20, cy=20, rx=13, ry=5, fill="#e0b47a", stroke=INK, stroke_width=2)
    s.add("ellipse", cx=20, cy=20, rx=8.5, ry=3.2, fill="none", stroke="#b5834a",
          stroke_width=1)
    s.add("ellipse", cx=20, cy=20, rx=4, ry=1.5, fill="none", stroke="#b5834a",
          stroke_width=1)
    s.path("M28,17 C28,12 29,9 31,7", fill="none", stroke="#2a7a36", stroke_width=1.8,
           stroke_linecap="round")
    s.path("M31,7 C35,5 38,7 37,10 C34,11 32,9 31,7 Z", fill="#5ec24a", stroke=INK,
           stroke_width=1)
    s.path("M29,11 C26,8 23,9 23,11 C25,13 28,13 29,11 Z", fill="#5ec24a", stroke=INK,
           stroke_width=1)
    return s


def obstacle_snowman():
    s = Svg(40, 48, "Skyhop obstacle (winter 0): a snowman with hat, scarf and carrot nose.")
    s.path("M9,30 L2,24 M4,26 L2,28", fill="none", stroke="#6b3b1c", stroke_width=1.8,
           stroke_linecap="round")
    s.add("circle", cx=19, cy=36, r=11, fill="#ffffff", stroke="#24577e", stroke_width=2)
    s.add("circle", cx=19, cy=19, r=8, fill="#ffffff", stroke="#24577e", stroke_width=2)
    s.path("M12,26 Q19,30 26,26 L27,29 Q19,33 11,29 Z", fill="#e8413c", stroke=INK,
           stroke_width=1.2, stroke_linejoin="round")
    s.path("M22,29 L25,37 L28,35 L25,29 Z", fill="#e8413c", stroke=INK, stroke_width=1.2,
           stroke_linejoin="round")
    s.add("circle", cx=18, cy=35, r=1.4, fill=INK)
    s.add("circle", cx=18, cy=40, r=1.4, fill=INK)
    s.add("circle", cx=19, cy=17, r=1.4, fill=INK)
    s.add("circle", cx=24, cy=17, r=1.4, fill=INK)
    s.path("M24,20 L34,22 L24,23 Z", fill="#ff8a1c", stroke=INK, stroke_width=1,
           stroke_linejoin="round")
    s.add("rect", x=11, y=10, width=17, height=3, rx=1, fill="#2b2b38")
    s.add("rect", x=14, y=2, width=11, height=9, rx=1, fill="#2b2b38")
    s.add("rect", x=14, y=8, width=11, height=2, fill="#e8413c")
    s.add("ellipse", cx=14, cy=33, rx=3, ry=2, fill="#dcefff")
    return s


def obstacle_crystal():
    s = Svg(40, 48, "Skyhop obstacle (winter 1): a cluster of ice crystals.")
    edge = "#24577e"
    shards = [
        # (outline, light facet, dark facet)
        ([(5, 46), (3, 30), (8, 22), (13, 30), (13, 46)], "#bfe9ff", "#6fb9e8"),
        ([(27, 46), (27, 28), (33, 20), (38, 28), (36, 46)], "#bfe9ff", "#6fb9e8"),
        ([(12, 46), (12, 16), (20, 4), (28, 16), (28, 46)], "#e3f6ff", "#8fd0f5"),
    ]
    for outline, light, dark in shards:
        s.polygon(outline, fill=light, stroke=edge, stroke_width=2, stroke_linejoin="round")
        top = max(outline, key=lambda p: -p[1])
        right = [p for p in outline if p[0] > top[0]]
        bottom_mid = ((outline[0][0] + outline[-1][0]) / 2, 46)
        s.polygon([top] + right + [bottom_mid], fill=dark)
        s.polygon(outline, fill="none", stroke=edge, stroke_width=2, stroke_linejoin="round")
    s.path("M16,18 L16,38", fill="none", stroke="#ffffff", stroke_width=2,
           stroke_linecap="round")
    s.path("M31,16 L31,12 M29,14 L33,14", fill="none", stroke="#ffffff", stroke_width=1.5,
           stroke_linecap="round")
    return s


# --------------------------------------------------------------------------------------------

def spikes():
    # As tall as what the spikes reach: 1 world unit at the scene's 250 pixels per unit.
    s = Svg(48, 250, "Skyhop spikes: three tall metal needles on a red base.")
    for x, top in ((2, 70), (17, 4), (32, 40)):
        s.polygon([(x, 243), (x + 7, top), (x + 7, 243)], fill="#e4e8ee")
        s.polygon([(x + 7, top), (x + 14, 243), (x + 7, 243)], fill="#8a939e")
        s.polygon([(x, 243), (x + 7, top), (x + 14, 243)], fill="none", stroke=INK,
                  stroke_width=1.5, stroke_linejoin="round")
    s.add("rect", x=1, y=241, width=46, height=8, rx=2, fill="#d92b2b", stroke=INK,
          stroke_width=1.5)
    s.add("rect", x=4, y=242.5, width=40, height=1.5, rx=0.75, fill="#ff8a8a")
    return s


def diamond():
    s = Svg(32, 32, "Skyhop diamond: a shiny cut gem.")
    edge = "#1d4f8f"
    s.comment("pavilion (lower part)")
    s.polygon([(2, 12), (16, 30), (9, 12)], fill="#3aa0ff")
    s.polygon([(9, 12), (16, 30), (23, 12)], fill="#7fd0ff")
    s.polygon([(23, 12), (16, 30), (30, 12)], fill="#2a7fe0")
    s.comment("crown (upper part)")
    s.polygon([(9, 4), (2, 12), (9, 12)], fill="#9fe0ff")
    s.polygon([(9, 4), (16, 12), (9, 12)], fill="#d8f4ff")
    s.polygon([(9, 4), (23, 4), (16, 12)], fill="#bdeaff")
    s.polygon([(23, 4), (16, 12), (23, 12)], fill="#8fd8ff")
    s.polygon([(23, 4), (30, 12), (23, 12)], fill="#4fb4ff")
    s.polygon([(9, 4), (23, 4), (30, 12), (16, 30), (2, 12)], fill="none", stroke=edge,
              stroke_width=1.5, stroke_linejoin="round")
    s.path("M2,12 L30,12", fill="none", stroke=edge, stroke_width=1)
    s.comment("sparkle")
    s.path("M26,1 L27,4 L30,5 L27,6 L26,9 L25,6 L22,5 L25,4 Z", fill="#ffffff")
    s.add("circle", cx=8, cy=18, r=1.2, fill="#ffffff", fill_opacity=0.8)
    return s


def particle():
    return glow_dot(12, "Skyhop death-effect spark: soft round glow.", "spark",
                    [(0, "#ffffff", 1), (0.35, "#fff2a8", 0.95), (0.7, "#ffb340", 0.5),
                     (1, "#ff8a00", 0)])


def build():
    out = []
    for i, fn in enumerate([platform_grass, platform_stone, platform_winter, platform_candy]):
        out.append((f"Skyhop/platform_{i}.svg", fn()))
    out += [(f"Skyhop/player_{i}.svg", player(i)) for i in range(len(PLAYERS))]
    out += [
        ("Skyhop/obstacle_common_0.svg", obstacle_rock()),
        ("Skyhop/obstacle_common_1.svg", obstacle_barrel()),
        ("Skyhop/obstacle_grass_0.svg", obstacle_bush()),
        ("Skyhop/obstacle_grass_1.svg", obstacle_stump()),
        ("Skyhop/obstacle_winter_0.svg", obstacle_snowman()),
        ("Skyhop/obstacle_winter_1.svg", obstacle_crystal()),
        ("Skyhop/spikes.svg", spikes()),
        ("Skyhop/diamond.svg", diamond()),
        ("Skyhop/particle.svg", particle()),
    ]
    return out
