"""Art of the helicopter game, the player's side: the boy's and the girl's helicopters, the
drone, the bullets of every gun and drone level, the enemy bullet, the rocket, the coin, the
hangar's cells and the scrolling backdrop (clouds, hills, ground)."""

import math

from svg import Svg, lerp_colour, num

INK = "#23262f"


def rotor(s, cx, y, half):
    """Main rotor seen from the side: a hub and a blurred blade."""
    s.add("ellipse", cx=cx, cy=y, rx=half, ry=2.6, fill="#3b3f4a", fill_opacity=0.55)
    s.add("rect", x=num(cx - 3), y=num(y), width=6, height=9, fill="#4a4f5c")
    s.add("rect", x=num(cx - half), y=num(y - 1), width=num(2 * half), height=2, fill=INK,
          fill_opacity=0.7)


HELICOPTERS = {
    "boy": {"body": ("#4f8df0", "#2456b8"), "stripe": "#ffd23f", "hair": "#4a2f1f",
            "helmet": "#e8edf5", "about": "the boy's: blue with a yellow stripe"},
    "girl": {"body": ("#ff7eb6", "#c93a7e"), "stripe": "#ffffff", "hair": "#ff9b3d",
             "helmet": "#fff1f7", "about": "the girl's: pink with a white stripe, pigtails"},
}


def helicopter(kind):
    h = HELICOPTERS[kind]
    s = Svg(160, 80, f"RotorAce helicopter, {h['about']}; faces right. 1.6 x 0.8 world units.")
    body = s.vertical(f"body_{kind}", [(0, h["body"][0]), (1, h["body"][1])])
    glass = s.vertical(f"glass_{kind}", [(0, "#dff6ff"), (1, "#7cc7ea")])
    rotor(s, 86, 12, 62)
    # Tail boom, fin and tail rotor.
    s.path("M20,36 L66,34 L66,46 L20,42 Z", fill=h["body"][1], stroke=INK, stroke_width=2)
    s.path("M10,22 L24,24 L28,42 L14,42 Z", fill=h["body"][0], stroke=INK, stroke_width=2)
    s.add("circle", cx=16, cy=32, r=9, fill="#3b3f4a", fill_opacity=0.35)
    s.add("rect", x=15, y=22, width=2, height=20, fill=INK, fill_opacity=0.7)
    # Cabin.
    s.path("M58,30 Q64,18 92,18 Q130,18 144,40 Q148,52 136,60 L70,60 Q56,58 56,44 Z",
           fill=body, stroke=INK, stroke_width=2.5)
    s.path("M60,48 L140,48 L138,53 L62,53 Z", fill=h["stripe"])
    # Canopy with the pilot.
    s.path("M96,22 Q124,22 138,40 L98,40 Z", fill=glass, stroke=INK, stroke_width=2)
    s.add("circle", cx=112, cy=33, r=7.5, fill="#ffd9b8", stroke=INK, stroke_width=1.5)
    s.path("M104,31 Q112,21 120,31 L120,28 Q112,19 104,28 Z", fill=h["helmet"], stroke=INK,
           stroke_width=1.2)
    if kind == "girl":
        s.add("circle", cx=103, cy=35, r=3.5, fill=h["hair"], stroke=INK, stroke_width=1)
        s.add("circle", cx=121, cy=35, r=3.5, fill=h["hair"], stroke=INK, stroke_width=1)
    else:
        s.path("M105,30 Q112,26 119,30 L119,32 Q112,29 105,32 Z", fill=h["hair"])
    s.add("circle", cx=115, cy=33, r=1.3, fill=INK)
    # Skids.
    s.add("rect", x=80, y=60, width=4, height=10, fill=INK)
    s.add("rect", x=118, y=60, width=4, height=10, fill=INK)
    s.path("M66,70 L140,70 Q146,70 148,66", fill="none", stroke=INK, stroke_width=3,
           stroke_linecap="round")
    # Gun under the nose.
    s.add("rect", x=136, y=54, width=18, height=5, rx=2, fill="#5a5f6b", stroke=INK,
          stroke_width=1.2)
    return s


def drone():
    s = Svg(64, 40, "RotorAce escort drone: a small grey quad-rotor with a red eye; faces right.")
    shell = s.vertical("drone_shell", [(0, "#d9dee8"), (1, "#8a93a6")])
    for x in (14, 50):
        s.add("ellipse", cx=x, cy=7, rx=12, ry=2.4, fill="#3b3f4a", fill_opacity=0.5)
        s.add("rect", x=x - 1.5, y=7, width=3, height=8, fill=INK)
    s.path("M8,16 L56,16 Q62,24 54,32 L10,32 Q2,24 8,16 Z", fill=shell, stroke=INK,
           stroke_width=2)
    s.add("circle", cx=44, cy=24, r=5, fill="#ff4a4a", stroke=INK, stroke_width=1.5)
    s.add("circle", cx=45.5, cy=22.5, r=1.5, fill="#ffffff")
    s.add("rect", x=54, y=25, width=9, height=4, rx=1.5, fill="#5a5f6b", stroke=INK,
          stroke_width=1)
    return s


def bolt(level, count, width, height, start, end, about):
    """A glowing bolt; colours run from `start` to `end` over the levels."""
    t = (level - 1) / max(count - 1, 1)
    core = lerp_colour(start, end, t)
    s = Svg(width, height, about)
    glow = s.horizontal("bolt_glow", [(0, core, 0), (0.6, core, 0.55), (1, core, 0.9)])
    s.add("rect", x=0, y=0, width=width, height=height, rx=num(height / 2), fill=glow)
    s.add("rect", x=num(width * 0.35), y=num(height * 0.25), width=num(width * 0.62),
          height=num(height * 0.5), rx=num(height / 4), fill="#ffffff", fill_opacity=0.9)
    return s


def player_bullet(level):
    w, h = 26 + 4 * level, 10 + level
    return bolt(level, 5, w, h, "#ffd23f", "#ff3b6b",
                f"RotorAce main gun bullet, level {level} of 5: bigger and redder each level.")


def drone_bullet(level):
    w, h = 20 + level, 8 + level // 3
    return bolt(level, 9, w, h, "#7cf0ff", "#9a6bff",
                f"RotorAce drone bullet, level {level} of 9: cyan to violet over the levels.")


def enemy_bullet():
    s = Svg(16, 16, "RotorAce enemy bullet: a red-hot ball.")
    ball = s.radial("eb", [(0, "#fff3b0"), (0.45, "#ff8a2a"), (1, "#c81e1e")])
    s.add("circle", cx=8, cy=8, r=7, fill=ball, stroke="#6e0f0f", stroke_width=1.2)
    return s


def rocket():
    s = Svg(46, 16, "RotorAce boss rocket, nose to the right (it turns to face its way).")
    shell = s.vertical("rk", [(0, "#f2f4f8"), (1, "#9aa1b0")])
    flame = s.horizontal("rkf", [(0, "#ff3b1f", 0), (0.5, "#ff8a2a", 0.8), (1, "#ffe27a")])
    s.path("M0,8 L12,3 L12,13 Z", fill=flame)
    s.path("M10,4 L36,4 Q45,8 36,12 L10,12 Z", fill=shell, stroke=INK, stroke_width=1.5)
    s.path("M12,4 L8,0 L18,4 Z", fill="#d93a3a", stroke=INK, stroke_width=1)
    s.path("M12,12 L8,16 L18,12 Z", fill="#d93a3a", stroke=INK, stroke_width=1)
    s.add("rect", x=28, y=4, width=3, height=8, fill="#d93a3a")
    return s


def coin():
    s = Svg(36, 36, "RotorAce coin: gold with a star.")
    gold = s.radial("coin_gold", [(0, "#fff1a8"), (0.6, "#ffc928"), (1, "#d98e04")],
                    cx="38%", cy="35%", r="65%")
    s.add("circle", cx=18, cy=18, r=16, fill=gold, stroke="#8a5a00", stroke_width=2)
    s.add("circle", cx=18, cy=18, r=11.5, fill="none", stroke="#b87800", stroke_width=1.5)
    points = []
    for i in range(10):
        r = 7.5 if i % 2 == 0 else 3.2
        a = math.radians(-90 + 36 * i)
        points.append((18 + r * math.cos(a), 18 + r * math.sin(a)))
    s.polygon(points, fill="#fff6cc", stroke="#b87800", stroke_width=1)
    return s


def cell(bought):
    about = ("RotorAce hangar cell of a level bought: a lit green block." if bought else
             "RotorAce hangar cell of a level not yet bought: a dark hollow block.")
    s = Svg(34, 34, about)
    if bought:
        fill = s.vertical("cell_on", [(0, "#9cff7a"), (1, "#2fbf3a")])
        s.add("rect", x=2, y=2, width=30, height=30, rx=6, fill=fill, stroke="#145c1d",
              stroke_width=2)
        s.add("rect", x=7, y=6, width=20, height=6, rx=3, fill="#ffffff", fill_opacity=0.55)
    else:
        s.add("rect", x=2, y=2, width=30, height=30, rx=6, fill="#1d2433", fill_opacity=0.7,
              stroke="#8a93a6", stroke_width=2)
    return s


def ground():
    s = Svg(512, 80, "RotorAce ground strip: grass over earth with stones; 5.12 units wide,\n"
                     "it tiles left to right.")
    earth = s.vertical("earth", [(0, "#8a5a33"), (1, "#4e301b")])
    s.add("rect", x=0, y=10, width=512, height=70, fill=earth)
    d = ["M0,14"]
    for i in range(32):
        x = i * 16
        d.append(f"Q{x + 8},{4 if i % 2 else 8} {x + 16},14")
    d.append("L512,22 L0,22 Z")
    s.path(" ".join(d), fill="#4fb842")
    s.add("rect", x=0, y=20, width=512, height=3, fill="#2f7f2a")
    for i, (x, y, r) in enumerate([(40, 44, 5), (130, 60, 4), (220, 40, 6), (300, 66, 4),
                                   (380, 48, 5), (470, 62, 4)]):
        s.add("ellipse", cx=x, cy=y, rx=r * 1.6, ry=r, fill="#a9a39a" if i % 2 else "#7d776f",
              fill_opacity=0.8)
    return s


def hills():
    s = Svg(1024, 180, "RotorAce far hills: two soft ridges, half see-through so the raster\n"
                       "shows through; 10.24 units wide, the ends meet when tiled.")

    def ridge(base, amp, waves, phase):
        pts_ = []
        for i in range(0, 1025, 16):
            y = base - amp * (0.5 + 0.5 * math.sin(2 * math.pi * waves * i / 1024 + phase))
            pts_.append(f"{i},{num(y)}")
        return "M0,180 L" + " L".join(pts_) + " L1024,180 Z"

    s.path(ridge(120, 90, 2, 0.3), fill="#6f8fb8", fill_opacity=0.45)
    s.path(ridge(150, 70, 3, 1.7), fill="#4f7f5f", fill_opacity=0.6)
    return s


def clouds():
    s = Svg(640, 140, "RotorAce clouds: a few white puffs on a clear sky; 6.4 units wide.")
    for cx, cy, k in [(90, 70, 1.0), (330, 40, 0.7), (520, 85, 0.85)]:
        for dx, dy, r in [(-40, 10, 26), (-12, -8, 34), (22, 0, 30), (50, 12, 22)]:
            s.add("circle", cx=num(cx + dx * k), cy=num(cy + dy * k), r=num(r * k),
                  fill="#ffffff", fill_opacity=0.55)
    return s


def build():
    out = [
        ("RotorAce/helicopter_boy.svg", helicopter("boy")),
        ("RotorAce/helicopter_girl.svg", helicopter("girl")),
        ("RotorAce/drone.svg", drone()),
        ("RotorAce/enemy_bullet.svg", enemy_bullet()),
        ("RotorAce/rocket.svg", rocket()),
        ("RotorAce/coin.svg", coin()),
        ("RotorAce/cell_empty.svg", cell(False)),
        ("RotorAce/cell_bought.svg", cell(True)),
        ("RotorAce/ground.svg", ground()),
        ("RotorAce/hills.svg", hills()),
        ("RotorAce/clouds.svg", clouds()),
    ]
    out += [(f"RotorAce/bullet_{i}.svg", player_bullet(i)) for i in range(1, 6)]
    out += [(f"RotorAce/drone_bullet_{i}.svg", drone_bullet(i)) for i in range(1, 10)]
    return out
