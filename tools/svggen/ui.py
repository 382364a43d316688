"""User-interface art: icons, buttons, panels, HUD rows, the idle-scene logo."""

import math

from svg import Svg, num, polar


def icon_refresh():
    s = Svg(96, 96, "Refresh icon: white circular arrow on transparent.")
    cx = cy = 48
    r = 28
    start, sweep = -50, 290  # degrees, clockwise on screen
    x0, y0 = polar(cx, cy, r, start)
    x1, y1 = polar(cx, cy, r, start + sweep)
    s.path(f"M{num(x0)},{num(y0)} A{r},{r} 0 1 1 {num(x1)},{num(y1)}", fill="none",
           stroke="#ffffff", stroke_width=12, stroke_linecap="round")
    # Arrow head at the end of the arc, pointing along the sweep.
    end = math.radians(start + sweep)
    tx, ty = -math.sin(end), math.cos(end)  # clockwise tangent at the end of the arc
    nx, ny = math.cos(end), math.sin(end)
    tip = (x1 + tx * 20, y1 + ty * 20)
    a = (x1 + nx * 17 - tx * 3, y1 + ny * 17 - ty * 3)
    b = (x1 - nx * 17 - tx * 3, y1 - ny * 17 - ty * 3)
    s.polygon([tip, a, b], fill="#ffffff", stroke="#ffffff", stroke_width=3,
              stroke_linejoin="round")
    return s


def icon_home():
    s = Svg(96, 96, "Home icon (back to the start panel): white house on transparent.")
    s.add("rect", x=62, y=16, width=11, height=22, rx=2, fill="#ffffff")
    s.polygon([(48, 10), (88, 46), (79, 46), (48, 19), (17, 46), (8, 46)], fill="#ffffff",
              stroke="#ffffff", stroke_width=4, stroke_linejoin="round")
    s.path("M20,44 L48,20 L76,44 L76,84 L56,84 L56,62 L40,62 L40,84 L20,84 Z", fill="#ffffff",
           stroke="#ffffff", stroke_width=3, stroke_linejoin="round")
    return s


def icon_music():
    s = Svg(96, 96, "Music icon (change the track): two white beamed notes on transparent.")
    s.add("ellipse", cx=28, cy=72, rx=12, ry=9, fill="#ffffff", transform="rotate(-20 28 72)")
    s.add("ellipse", cx=70, cy=64, rx=12, ry=9, fill="#ffffff", transform="rotate(-20 70 64)")
    s.add("rect", x=33, y=22, width=7, height=51, fill="#ffffff")
    s.add("rect", x=75, y=14, width=7, height=51, fill="#ffffff")
    s.polygon([(33, 20), (82, 10), (82, 25), (33, 35)], fill="#ffffff", stroke="#ffffff",
              stroke_width=2, stroke_linejoin="round")
    return s


def button():
    s = Svg(320, 96, "Button background (the program writes the label): orange, lighter top, "
                     "thin darker border.")
    body = s.vertical("buttonBody", [(0, "#ffc266"), (0.5, "#ff9a1f"), (1, "#f07800")])
    s.comment("drop edge")
    s.add("rect", x=2, y=8, width=316, height=86, rx=26, fill="#b35200")
    s.comment("face")
    s.add("rect", x=2, y=2, width=316, height=86, rx=26, fill=body, stroke="#b35200",
          stroke_width=3)
    s.comment("gloss on the upper half")
    s.add("rect", x=16, y=8, width=288, height=30, rx=15, fill="#ffffff", fill_opacity=0.3)
    return s


def round_button():
    s = Svg(112, 112, "Round button background for the icons: dark see-through disc.")
    s.add("circle", cx=56, cy=56, r=53, fill="#101828", fill_opacity=0.55, stroke="#ffffff",
          stroke_opacity=0.35, stroke_width=3)
    return s


def panel():
    s = Svg(640, 400, "Start panel: dark blue rounded rectangle at about 0.85 opacity with a "
                      "subtle border.")
    s.add("rect", x=2, y=2, width=636, height=396, rx=28, fill="#14275c", fill_opacity=0.85,
          stroke="#7f9be0", stroke_opacity=0.55, stroke_width=3)
    s.add("rect", x=14, y=12, width=612, height=2, rx=1, fill="#ffffff", fill_opacity=0.15)
    return s


def tip():
    s = Svg(400, 64, "Floating tip background: black pill at 0.6 opacity.")
    s.add("rect", x=0, y=0, width=400, height=64, rx=32, fill="#000000", fill_opacity=0.6)
    return s


def hud_row():
    s = Svg(300, 56, "HUD row background: black rounded rectangle at 0.45 opacity.")
    s.add("rect", x=0, y=0, width=300, height=56, rx=14, fill="#000000", fill_opacity=0.45)
    return s


def white():
    s = Svg(8, 8, "Plain opaque white square, tinted by the program for coloured boxes.")
    s.add("rect", x=0, y=0, width=8, height=8, fill="#ffffff")
    return s


def logo():
    s = Svg(512, 160, "Title art of the idle scene: a wide-open eye with rays between two "
                      "checker bands\n(no lettering: the renderer has no text).")
    cx, cy = 256, 80
    iris = s.radial("iris", [(0, "#7ff0ff"), (0.55, "#1fa4e8"), (1, "#0b4f9e")])
    white_ = s.vertical("eyeWhite", [(0, "#ffffff"), (1, "#dfe8f5")])
    s.comment("rays, alternating colours")
    for i in range(20):
        a0 = i * 18 - 4.5
        a1 = a0 + 9
        p0 = polar(cx, cy, 62, a0)
        p1 = polar(cx, cy, 120, a0 + 1)
        p2 = polar(cx, cy, 120, a1 - 1)
        p3 = polar(cx, cy, 62, a1)
        # Flatten the rays vertically so they stay inside the 160 px band.
        fl = [(x, cy + (y - cy) * 0.62) for x, y in (p0, p1, p2, p3)]
        s.polygon(fl, fill="#ffd43b" if i % 2 == 0 else "#ff7b1c")
    s.comment("checker bands left and right, a nod to the raster backgrounds")
    for side in (-1, 1):
        for k in range(5):
            for row in range(2):
                x = cx + side * (150 + k * 20) - (20 if side < 0 else 0)
                y = cy - 20 + row * 20
                fill = "#1b1b2a" if (k + row) % 2 == 0 else "#e8413c"
                s.add("rect", x=x, y=y, width=20, height=20, fill=fill,
                      fill_opacity=1 - k * 0.17)
    s.comment("eye")
    s.path(f"M{cx - 100},{cy} Q{cx},{cy - 92} {cx + 100},{cy} Q{cx},{cy + 92} {cx - 100},{cy} Z",
           fill=white_, stroke="#1b1b2a", stroke_width=7, stroke_linejoin="round")
    s.add("circle", cx=cx, cy=cy, r=36, fill=iris, stroke="#0b3670", stroke_width=3)
    s.add("circle", cx=cx, cy=cy, r=16, fill="#0a0f1e")
    s.add("circle", cx=cx + 11, cy=cy - 12, r=7, fill="#ffffff")
    s.add("circle", cx=cx - 12, cy=cy + 13, r=3, fill="#ffffff", fill_opacity=0.8)
    s.comment("lashes, along the outward normal of the upper lid")
    p0, c, p2 = (cx - 100, cy), (cx, cy - 92), (cx + 100, cy)
    for t in (0.22, 0.36, 0.5, 0.64, 0.78):
        x = (1 - t) ** 2 * p0[0] + 2 * t * (1 - t) * c[0] + t * t * p2[0]
        y = (1 - t) ** 2 * p0[1] + 2 * t * (1 - t) * c[1] + t * t * p2[1]
        dx = 2 * (1 - t) * (c[0] - p0[0]) + 2 * t * (p2[0] - c[0])
        dy = 2 * (1 - t) * (c[1] - p0[1]) + 2 * t * (p2[1] - c[1])
        n = math.hypot(dx, dy)
        nx, ny = dy / n, -dx / n
        s.add("line", x1=num(x + nx * 2), y1=num(y + ny * 2), x2=num(x + nx * 16),
              y2=num(y + ny * 16), stroke="#1b1b2a", stroke_width=6, stroke_linecap="round")
    return s


def build():
    return [
        ("UI/icon_refresh.svg", icon_refresh()),
        ("UI/icon_home.svg", icon_home()),
        ("UI/icon_music.svg", icon_music()),
        ("UI/button.svg", button()),
        ("UI/round_button.svg", round_button()),
        ("UI/panel.svg", panel()),
        ("UI/tip.svg", tip()),
        ("UI/hud_row.svg", hud_row()),
        ("UI/logo.svg", logo()),
        ("UI/white.svg", white()),
    ]
