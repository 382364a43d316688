"""Art of the helicopter game, the enemies' side: jet-pack soldiers, armoured cars, watch
towers, the two normal bosses and the big boss, their hit-point bars, the parachutist, the
bonus coin, the obstacles (a floating mine and a barrage balloon), and the particles of the
explosions and of the coin pickups. Every enemy faces left, toward the helicopter."""

from svg import Svg, glow_dot, num, polar

INK = "#23262f"


def soldier(kind):
    """A jet-pack trooper; kind 1 wears olive, kind 2 desert tan and carries a bigger gun."""
    uniform, dark, visor = {1: ("#6b8e3a", "#3f5a1e", "#ffcf5a"),
                            2: ("#c9a66b", "#8a6a35", "#7ce0ff")}[kind]
    s = Svg(72, 84, f"RotorAce enemy soldier, kind {kind}: a jet-pack trooper facing left.\n"
                    "0.72 x 0.84 world units.")
    pack = s.vertical(f"pack{kind}", [(0, "#9aa1b0"), (1, "#4a4f5c")])
    flame = s.vertical(f"jet{kind}", [(0, "#fff3b0"), (0.5, "#ff8a2a", 0.9), (1, "#ff3b1f", 0)])
    # Jet flames and pack on the back (the right side).
    s.path("M46,58 L52,82 L58,58 Z", fill=flame)
    s.add("rect", x=44, y=26, width=16, height=32, rx=5, fill=pack, stroke=INK, stroke_width=2)
    # Legs and body.
    s.path("M28,56 L24,76 L32,76 L36,58 Z", fill=dark, stroke=INK, stroke_width=1.5)
    s.path("M38,56 L40,74 L47,72 L44,56 Z", fill=dark, stroke=INK, stroke_width=1.5)
    s.path("M24,30 Q26,24 36,24 Q46,24 46,32 L46,58 L26,58 Z", fill=uniform, stroke=INK,
           stroke_width=2)
    s.add("rect", x=26, y=44, width=20, height=4, fill=dark)
    # Head: helmet and visor.
    s.add("circle", cx=34, cy=16, r=10, fill="#ffd9b8", stroke=INK, stroke_width=1.5)
    s.path("M23,15 Q24,3 36,4 Q46,5 45,15 Z", fill=dark, stroke=INK, stroke_width=1.5)
    s.path("M22,14 L34,14 L33,19 L23,19 Z", fill=visor, stroke=INK, stroke_width=1)
    # Gun held forward (to the left).
    length = 26 if kind == 1 else 32
    s.add("rect", x=num(30 - length), y=36, width=length, height=6, rx=2, fill="#3b3f4a",
          stroke=INK, stroke_width=1.2)
    s.add("rect", x=22, y=40, width=8, height=8, rx=2, fill="#ffd9b8", stroke=INK,
          stroke_width=1.2)
    return s


def car():
    s = Svg(130, 72, "RotorAce enemy armoured car: a green jeep with a turret gun aimed up and\n"
                     "left. 1.3 x 0.72 world units.")
    hull = s.vertical("car_hull", [(0, "#7fa34a"), (1, "#45602a")])
    s.path("M8,30 L30,26 L44,12 L96,12 L108,28 L124,32 L124,54 L6,54 Z", fill=hull,
           stroke=INK, stroke_width=2.5)
    s.path("M50,16 L90,16 L98,28 L48,28 Z", fill="#bfe6f5", stroke=INK, stroke_width=1.5)
    s.add("rect", x=6, y=44, width=118, height=6, fill="#34481f")
    # Turret and barrel.
    s.add("rect", x=62, y=2, width=24, height=12, rx=4, fill="#5a7a34", stroke=INK,
          stroke_width=1.5)
    s.open("g", transform="rotate(-18 64 8)")
    s.add("rect", x=28, y=5, width=36, height=5, rx=2, fill="#3b3f4a", stroke=INK,
          stroke_width=1)
    s.close("g")
    for cx in (30, 100):
        s.add("circle", cx=cx, cy=56, r=14, fill="#2a2d35", stroke=INK, stroke_width=2)
        s.add("circle", cx=cx, cy=56, r=6, fill="#9aa1b0")
    s.add("rect", x=4, y=34, width=6, height=6, fill="#ffe27a", stroke=INK, stroke_width=1)
    return s


def tower():
    s = Svg(96, 210, "RotorAce watch tower: a wooden lookout on stilts with a gunner's hut;\n"
                     "stands on the ground. 0.96 x 2.1 world units.")
    wood = s.vertical("tower_wood", [(0, "#b98a55"), (1, "#7a5230")])
    # Stilts and braces.
    for x1, x2 in ((18, 28), (78, 68)):
        s.path(f"M{x1},210 L{x2},70", fill="none", stroke="#5e3d22", stroke_width=7)
    for y in (110, 160):
        s.path(f"M{22},{y + 30} L{74},{y - 10} M{74},{y + 30} L{22},{y - 10}", fill="none",
               stroke="#5e3d22", stroke_width=3.5)
    # Hut with a window and a roof.
    s.add("rect", x=12, y=34, width=72, height=42, fill=wood, stroke=INK, stroke_width=2.5)
    s.add("rect", x=22, y=44, width=52, height=18, fill="#2a2d35", stroke=INK, stroke_width=1.5)
    s.add("circle", cx=36, cy=54, r=6, fill="#ffd9b8")
    s.add("rect", x=2, y=50, width=28, height=5, rx=2, fill="#3b3f4a", stroke=INK,
          stroke_width=1)
    s.path("M4,36 L48,6 L92,36 Z", fill="#c0392b", stroke=INK, stroke_width=2.5)
    s.add("rect", x=6, y=74, width=84, height=6, fill="#5e3d22")
    return s


def gunship():
    s = Svg(270, 150, "RotorAce normal boss 1: a heavy grey gunship helicopter facing left,\n"
                      "rocket pods under its stubs. 2.7 x 1.5 world units.")
    hull = s.vertical("gs_hull", [(0, "#8c96a8"), (1, "#4a5262")])
    s.add("ellipse", cx=140, cy=14, rx=128, ry=5, fill="#3b3f4a", fill_opacity=0.5)
    s.add("rect", x=136, y=14, width=10, height=20, fill="#3b3f4a")
    # Tail to the right.
    s.path("M170,58 L256,48 L256,70 L170,82 Z", fill="#5a6272", stroke=INK, stroke_width=2.5)
    s.path("M240,22 L262,26 L262,74 L246,72 Z", fill="#6d7686", stroke=INK, stroke_width=2)
    s.add("circle", cx=252, cy=48, r=16, fill="#3b3f4a", fill_opacity=0.35)
    # Cabin, nose to the left.
    s.path("M22,78 Q24,40 70,32 L186,32 Q206,44 200,96 L60,110 Q26,104 22,78 Z", fill=hull,
           stroke=INK, stroke_width=3)
    s.path("M30,70 Q36,46 70,40 L92,40 L92,72 Z", fill="#ffcf5a", fill_opacity=0.85,
           stroke=INK, stroke_width=2)
    s.path("M100,92 L190,84", fill="none", stroke="#d93a3a", stroke_width=6)
    # Stub wing with two rocket pods.
    s.add("rect", x=96, y=96, width=70, height=10, rx=4, fill="#4a5262", stroke=INK,
          stroke_width=2)
    for x in (100, 136):
        s.add("rect", x=x, y=106, width=30, height=14, rx=6, fill="#6d7686", stroke=INK,
              stroke_width=1.5)
        s.add("circle", cx=x + 4, cy=113, r=3, fill=INK)
    # Chin gun.
    s.add("rect", x=4, y=96, width=34, height=8, rx=3, fill="#3b3f4a", stroke=INK,
          stroke_width=1.5)
    # Skids.
    s.path("M60,132 L180,132 M80,110 L80,132 M160,108 L160,132", fill="none", stroke=INK,
           stroke_width=4, stroke_linecap="round")
    return s


def airship():
    s = Svg(300, 170, "RotorAce normal boss 2: an armoured red airship with a gondola of guns,\n"
                      "nose to the left. 3.0 x 1.7 world units.")
    env = s.vertical("as_env", [(0, "#ff7a6b"), (0.6, "#c0392b"), (1, "#7a1f17")])
    # Fins on the right.
    s.path("M236,40 L292,8 L286,60 Z", fill="#7a1f17", stroke=INK, stroke_width=2.5)
    s.path("M236,96 L292,128 L286,76 Z", fill="#7a1f17", stroke=INK, stroke_width=2.5)
    s.add("ellipse", cx=140, cy=68, rx=132, ry=56, fill=env, stroke=INK, stroke_width=3)
    for x in (70, 120, 170, 220):
        s.path(f"M{x},16 Q{x + 8},68 {x},120", fill="none", stroke="#5e1711",
               stroke_width=2, stroke_opacity=0.6)
    s.add("circle", cx=40, cy=60, r=12, fill="#ffcf5a", stroke=INK, stroke_width=2)
    # Gondola with three gun ports.
    s.path("M80,120 L200,120 L188,156 L92,156 Z", fill="#4a5262", stroke=INK, stroke_width=2.5)
    for x in (98, 132, 166):
        s.add("rect", x=x, y=132, width=18, height=12, rx=2, fill="#ffcf5a", fill_opacity=0.8,
              stroke=INK, stroke_width=1.2)
    s.add("rect", x=58, y=140, width=34, height=7, rx=3, fill="#3b3f4a", stroke=INK,
          stroke_width=1.2)
    return s


def fortress():
    s = Svg(420, 250, "RotorAce big boss: a black flying fortress with three gun turrets and\n"
                      "twin rotors, facing left. 4.2 x 2.5 world units.")
    hull = s.vertical("bb_hull", [(0, "#5a6272"), (1, "#1d2433")])
    glow = s.radial("bb_core", [(0, "#fff3b0"), (0.5, "#ff8a2a"), (1, "#c81e1e")])
    for cx in (120, 300):
        s.add("ellipse", cx=cx, cy=18, rx=100, ry=6, fill="#3b3f4a", fill_opacity=0.5)
        s.add("rect", x=cx - 6, y=18, width=12, height=30, fill="#3b3f4a")
    s.path("M20,140 Q30,70 110,50 L340,50 Q400,60 408,130 Q400,200 330,214 L100,214 "
           "Q30,204 20,140 Z", fill=hull, stroke=INK, stroke_width=4)
    s.path("M60,110 L380,110", fill="none", stroke="#ffcf5a", stroke_width=5)
    s.add("circle", cx=220, cy=150, r=26, fill=glow, stroke=INK, stroke_width=3)
    # Three turrets: top, middle, bottom, barrels to the left.
    for y in (76, 140, 196):
        s.add("circle", cx=70, cy=y, r=16, fill="#4a5262", stroke=INK, stroke_width=2.5)
        s.add("rect", x=14, y=y - 5, width=56, height=10, rx=3, fill="#2a2d35", stroke=INK,
              stroke_width=1.5)
    # Armour plates.
    for x in (150, 260, 320):
        s.add("rect", x=x, y=160, width=40, height=30, rx=4, fill="#3b4252", stroke=INK,
              stroke_width=1.5)
    return s


def hp_bar_back(width):
    s = Svg(width, 12, "RotorAce enemy hit-point bar, the frame: dark, rounded.")
    s.add("rect", x=0.5, y=0.5, width=width - 1, height=11, rx=5, fill="#1d2433",
          fill_opacity=0.8, stroke="#ffffff", stroke_width=1)
    return s


def parachutist():
    s = Svg(76, 110, "RotorAce parachutist to rescue: a pilot under a striped canopy, waving.\n"
                     "0.76 x 1.1 world units.")
    canopy = s.vertical("chute", [(0, "#ffffff"), (1, "#dfe6f2")])
    s.path("M4,40 Q6,4 38,4 Q70,4 72,40 Q62,34 55,40 Q46,34 38,40 Q30,34 21,40 Q14,34 4,40 Z",
           fill=canopy, stroke=INK, stroke_width=2)
    for d in ("M21,40 Q24,12 38,4 Q28,14 30,38", "M55,40 Q52,12 38,4 Q48,14 46,38"):
        s.path(d, fill="#ff7a3b", fill_opacity=0.9)
    for x1, x2 in ((6, 32), (38, 36), (70, 44)):
        s.path(f"M{x1},40 L{x2},74", fill="none", stroke=INK, stroke_width=1.2)
    # The pilot: orange flight suit, one arm waving.
    s.add("circle", cx=38, cy=72, r=8, fill="#ffd9b8", stroke=INK, stroke_width=1.5)
    s.path("M30,70 Q38,60 46,70 L46,68 Q38,58 30,68 Z", fill="#4f8df0")
    s.path("M30,80 L46,80 L48,100 L28,100 Z", fill="#ff8a2a", stroke=INK, stroke_width=1.5)
    s.path("M46,82 L58,68", fill="none", stroke="#ff8a2a", stroke_width=5, stroke_linecap="round")
    s.path("M30,84 L24,96", fill="none", stroke="#ff8a2a", stroke_width=5, stroke_linecap="round")
    s.path("M32,100 L32,108 M44,100 L44,108", fill="none", stroke=INK, stroke_width=4,
           stroke_linecap="round")
    return s


def bonus_coin():
    s = Svg(40, 40, "RotorAce bonus coin of the road rows: a bright gold coin with a rim\n"
                    "and a shine.")
    gold = s.radial("bonus_gold", [(0, "#fffbe0"), (0.55, "#ffd23f"), (1, "#e08a00")],
                    cx="35%", cy="32%", r="70%")
    s.add("circle", cx=20, cy=20, r=18, fill=gold, stroke="#8a5a00", stroke_width=2)
    s.add("circle", cx=20, cy=20, r=12.5, fill="none", stroke="#c88400", stroke_width=2)
    s.path("M16,11 L24,11 L24,29 L16,29 Z", fill="#fff6cc", stroke="#b87800", stroke_width=1)
    s.add("ellipse", cx=13, cy=12, rx=4, ry=2.5, fill="#ffffff", fill_opacity=0.8)
    return s


def mine():
    s = Svg(64, 64, "RotorAce obstacle: a floating spiked sea mine. 0.64 x 0.64 world units.")
    body = s.radial("mine_body", [(0, "#8a93a6"), (0.7, "#3b3f4a"), (1, "#1d2433")],
                    cx="38%", cy="35%", r="70%")
    for i in range(8):
        x1, y1 = polar(32, 32, 18, i * 45)
        x2, y2 = polar(32, 32, 30, i * 45)
        s.path(f"M{num(x1)},{num(y1)} L{num(x2)},{num(y2)}", fill="none", stroke=INK,
               stroke_width=5, stroke_linecap="round")
    s.add("circle", cx=32, cy=32, r=20, fill=body, stroke=INK, stroke_width=2.5)
    s.add("circle", cx=32, cy=32, r=5, fill="#ff3b1f", stroke=INK, stroke_width=1.5)
    return s


def balloon():
    s = Svg(80, 124, "RotorAce obstacle: a barrage balloon trailing its cable, with a warning\n"
                     "stripe. 0.8 x 1.24 world units.")
    skin = s.horizontal("bal_skin", [(0, "#c9ced8"), (0.5, "#f2f4f8"), (1, "#9aa1b0")])
    s.path("M40,80 Q36,100 44,124", fill="none", stroke=INK, stroke_width=2)
    s.path("M12,22 L2,6 L20,16 Z", fill="#9aa1b0", stroke=INK, stroke_width=1.5)
    s.path("M68,22 L78,6 L60,16 Z", fill="#9aa1b0", stroke=INK, stroke_width=1.5)
    s.add("ellipse", cx=40, cy=44, rx=32, ry=38, fill=skin, stroke=INK, stroke_width=2.5)
    s.path("M10,54 Q40,64 70,54 L68,62 Q40,72 12,62 Z", fill="#d93a3a")
    return s


def fireball():
    return glow_dot(32, "RotorAce explosion particle: a soft orange fireball puff.", "fire",
                    [(0, "#fffbe0", 1), (0.35, "#ffcf5a", 0.95), (0.7, "#ff6a1f", 0.7),
                     (1, "#c81e1e", 0)])


def sparkle():
    s = Svg(24, 24, "RotorAce coin pickup particle: a four-pointed golden sparkle.")
    points = []
    for i in range(8):
        r = 12 if i % 2 == 0 else 3
        points.append(polar(12, 12, r, -90 + 45 * i))
    s.polygon(points, fill="#fff1a8", stroke="#ffc928", stroke_width=1)
    return s


def build():
    return [
        ("RotorAce/soldier_1.svg", soldier(1)),
        ("RotorAce/soldier_2.svg", soldier(2)),
        ("RotorAce/car.svg", car()),
        ("RotorAce/tower.svg", tower()),
        ("RotorAce/boss_gunship.svg", gunship()),
        ("RotorAce/boss_airship.svg", airship()),
        ("RotorAce/big_boss.svg", fortress()),
        ("RotorAce/hp_bar_back.svg", hp_bar_back(100)),
        ("RotorAce/parachutist.svg", parachutist()),
        ("RotorAce/bonus_coin.svg", bonus_coin()),
        ("RotorAce/mine.svg", mine()),
        ("RotorAce/balloon.svg", balloon()),
        ("RotorAce/fireball.svg", fireball()),
        ("RotorAce/sparkle.svg", sparkle()),
    ]

