#!/usr/bin/env python3
"""Writes assets/art/meter.svg: the thirteen looks of the progress-meter
element, each with the frames the meter shows.

Every look is drawn in a 26 x 26 box standing on its registration point (the
middle of its bottom edge), so the elements sit on the meter's rows:
  off            dark and dim, asleep
  0-percent      grey and sad
  50-percent     half lit, a straight face
  100-percent-0..3  full colour, four lively faces
  largest_size   the box the meter measures (the largest look)
Run it from anywhere; it rewrites the file in place."""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art", "meter.svg")

INK = "#2B2440"
CHEEK = "#FF7FA8"
OFF_FILL = "#3E5C92"
OFF_LINE = "#2C4372"
OFF_EYE = "#7D9BD0"
GREY_FILL = "#BFC5CF"
GREY_DARK = "#7E8796"
GREY_LIGHT = "#DADFE6"
GREY_INK = "#4B5260"


def mix(a, b, t):
    a = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


class Pal:
    """The colours one frame is drawn in."""

    def __init__(self, body, line, light, accent, ink=INK, cheeks=True, gloss=0.45):
        self.body, self.line, self.light, self.accent = body, line, light, accent
        self.ink, self.cheeks, self.gloss = ink, cheeks, gloss


def palettes(body, line, light, accent):
    full = Pal(body, line, light, accent)
    half = Pal(mix(body, "#C9CED6", 0.5), mix(line, GREY_DARK, 0.5), mix(light, GREY_LIGHT, 0.5),
               mix(accent, GREY_FILL, 0.5), cheeks=False, gloss=0.3)
    grey = Pal(GREY_FILL, GREY_DARK, GREY_LIGHT, "#A3AAB6", ink=GREY_INK, cheeks=False, gloss=0.25)
    off = Pal(OFF_FILL, OFF_LINE, mix(OFF_FILL, "#5A78AE", 0.5), mix(OFF_FILL, OFF_LINE, 0.5),
              ink=OFF_EYE, cheeks=False, gloss=0.0)
    return full, half, grey, off


# ---- faces -------------------------------------------------------------

def eye_dot(x, y, r, p):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(y), f(r), p.ink)
    if p.gloss:
        s += '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF"/>' % (f(x + r * 0.35), f(y - r * 0.4), f(r * 0.38))
    return s


def arc_eye(x, y, w, p, up=True, width=1.1):
    # a closed, happy eye (up) or a sleepy one (down)
    d = -1 if up else 1
    return '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        f(x - w), f(y), f(x), f(y + d * w * 1.2), f(x + w), f(y), p.ink, f(width))


def heart(x, y, s, fill):
    return ('<path d="M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" fill="%s"/>' % (
        f(x), f(y + s * 0.9),
        f(x - s * 1.3), f(y + s * 0.1), f(x - s * 0.9), f(y - s * 1.0), f(x), f(y - s * 0.35),
        f(x + s * 0.9), f(y - s * 1.0), f(x + s * 1.3), f(y + s * 0.1), f(x), f(y + s * 0.9), fill))


def face(cx, cy, k, expr, p, spread=1.0):
    """A face centred at (cx, cy); k scales it, spread widens the eyes."""
    ex = 3.0 * k * spread
    ey = cy - 1.2 * k
    my = cy + 2.4 * k
    out = []
    if expr == "off":
        out.append(arc_eye(cx - ex, ey, 1.4 * k, p, up=False, width=0.9 * k))
        out.append(arc_eye(cx + ex, ey, 1.4 * k, p, up=False, width=0.9 * k))
        return "".join(out)
    if p.cheeks and expr not in ("sad", "neutral"):
        for sx in (-1, 1):
            out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.55"/>' % (
                f(cx + sx * (ex + 1.6 * k)), f(my - 0.6 * k), f(1.7 * k), f(1.1 * k), CHEEK))
    if expr == "sad":
        out.append(eye_dot(cx - ex, ey + 0.3 * k, 1.15 * k, p))
        out.append(eye_dot(cx + ex, ey + 0.3 * k, 1.15 * k, p))
        for sx in (-1, 1):  # worried brows
            out.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
                f(cx + sx * (ex + 1.3 * k)), f(ey - 1.9 * k), f(cx + sx * (ex - 1.1 * k)), f(ey - 2.9 * k),
                p.ink, f(0.8 * k)))
        out.append('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
            f(cx - 2.2 * k), f(my + 1.2 * k), f(cx), f(my - 1.0 * k), f(cx + 2.2 * k), f(my + 1.2 * k),
            p.ink, f(1.0 * k)))
        out.append('<path d="M%s %s q%s %s 0 %s q%s %s 0 %s Z" fill="#8FD3FF" stroke="#5AA9E6" stroke-width="%s"/>' % (
            f(cx + ex + 0.4 * k), f(ey + 1.4 * k), f(-1.1 * k), f(1.6 * k), f(2.6 * k), f(1.1 * k), f(-1.0 * k),
            f(-2.6 * k), f(0.35 * k)))
    elif expr == "neutral":
        out.append(eye_dot(cx - ex, ey, 1.2 * k, p))
        out.append(eye_dot(cx + ex, ey, 1.2 * k, p))
        out.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
            f(cx - 1.9 * k), f(my), f(cx + 1.9 * k), f(my), p.ink, f(1.0 * k)))
    elif expr in ("smile", "wink", "love"):
        if expr == "smile":
            out.append(eye_dot(cx - ex, ey, 1.35 * k, p))
            out.append(eye_dot(cx + ex, ey, 1.35 * k, p))
        elif expr == "wink":
            out.append(arc_eye(cx - ex, ey + 0.3 * k, 1.4 * k, p, up=True, width=1.0 * k))
            out.append(eye_dot(cx + ex, ey, 1.35 * k, p))
        else:
            out.append(heart(cx - ex, ey, 1.45 * k, "#E8114F"))
            out.append(heart(cx + ex, ey, 1.45 * k, "#E8114F"))
        out.append('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
            f(cx - 2.8 * k), f(my - 0.8 * k), f(cx), f(my + 2.6 * k), f(cx + 2.8 * k), f(my - 0.8 * k),
            p.ink, f(1.1 * k)))
    elif expr == "laugh":
        out.append(arc_eye(cx - ex, ey + 0.3 * k, 1.4 * k, p, up=True, width=1.0 * k))
        out.append(arc_eye(cx + ex, ey + 0.3 * k, 1.4 * k, p, up=True, width=1.0 * k))
        out.append('<path d="M%s %s Q%s %s %s %s Z" fill="%s"/>' % (
            f(cx - 3.0 * k), f(my - 1.0 * k), f(cx), f(my + 4.6 * k), f(cx + 3.0 * k), f(my - 1.0 * k), "#7A1F3D"))
        out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FF6F91"/>' % (
            f(cx), f(my + 1.5 * k), f(1.5 * k), f(0.9 * k)))
    return "".join(out)


# ---- sparkles ----------------------------------------------------------

def sparkle(x, y, r, fill="#FFFFFF", stroke="#FFC629"):
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x), f(y - r), f(x + r * 0.18), f(y - r * 0.18), f(x + r), f(y),
        f(x + r * 0.18), f(y + r * 0.18), f(x), f(y + r),
        f(x - r * 0.18), f(y + r * 0.18), f(x - r), f(y),
        f(x - r * 0.18), f(y - r * 0.18), f(x), f(y - r))
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="0.5" stroke-linejoin="round"/>' % (d, fill, stroke)


def extras(variant):
    # little bursts of joy that differ between the four full-score looks
    if variant == 1:
        return sparkle(9.6, -22.2, 2.6)
    if variant == 2:
        return sparkle(-9.8, -21.8, 2.3) + sparkle(10.2, -6.5, 1.8, "#FFF4B8")
    if variant == 3:
        dots = [(-10.5, -20, "#FF5C8A"), (10.6, -19.5, "#3DDC84"), (-11, -6, "#00AAFF"), (11, -8, "#FFB52E")]
        return "".join('<circle cx="%s" cy="%s" r="1.2" fill="%s"/>' % (f(x), f(y), c) for x, y, c in dots)
    return ""


def gloss(p, x, y, rx, ry, rot=-30):
    if not p.gloss:
        return ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" opacity="%s" transform="rotate(%s %s %s)"/>' % (
        f(x), f(y), f(rx), f(ry), f(p.gloss), f(rot), f(x), f(y))


def shade(p):
    # a soft contact shadow under the element, not for the dim look
    return "" if p.gloss == 0 else '<ellipse cx="0" cy="-1.4" rx="7.5" ry="1.1" fill="#12306E" opacity="0.18"/>'


# ---- the looks ---------------------------------------------------------
# each: draw(p, expr) -> svg of the body and face

def star_path(cx, cy, R, r, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rad = R if i % 2 == 0 else r
        pts.append("%s %s" % (f(cx + rad * math.cos(a)), f(cy + rad * math.sin(a))))
    return "M" + " L".join(pts) + " Z"


def look_star(p, e):
    d = star_path(0, -12.6, 12.2, 6.0)
    return (shade(p) + '<path d="%s" fill="%s" stroke="%s" stroke-width="2.2" stroke-linejoin="round"/>' % (d, p.body, p.line)
            + '<path d="%s" fill="%s" opacity="0.9"/>' % (star_path(0, -12.0, 6.2, 3.2), p.light)
            + gloss(p, -3.2, -17.2, 1.8, 1.0) + face(0, -11.6, 0.9, e, p, 0.95))


def look_smiley(p, e):
    return (shade(p) + '<circle cx="0" cy="-12" r="10.6" fill="%s" stroke="%s" stroke-width="1.8"/>' % (p.body, p.line)
            + '<circle cx="0" cy="-10.8" r="8.2" fill="%s" opacity="0.55"/>' % p.light
            + gloss(p, -4.6, -17.4, 3.0, 1.6) + face(0, -12, 1.15, e, p))


def look_balloon(p, e):
    return ('<path d="M0 -3.6 C-2 -2 2 -1.4 0 0.2" fill="none" stroke="%s" stroke-width="0.9" stroke-linecap="round"/>' % p.line
            + '<path d="M-1.8 -2.6 L1.8 -2.6 L0 -4.6 Z" fill="%s" stroke="%s" stroke-width="0.8" stroke-linejoin="round"/>' % (p.body, p.line)
            + '<ellipse cx="0" cy="-14" rx="9.4" ry="10.6" fill="%s" stroke="%s" stroke-width="1.8"/>' % (p.body, p.line)
            + gloss(p, -4.4, -19.2, 2.4, 3.6, 25) + face(0, -13.4, 1.05, e, p))


def look_sun(p, e):
    rays = []
    for i in range(10):
        a = math.radians(i * 36 - 90)
        x1, y1 = 8.0 * math.cos(a), -12 + 8.0 * math.sin(a)
        x2, y2 = 12.2 * math.cos(a), -12 + 12.2 * math.sin(a)
        rays.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="3.2" stroke-linecap="round"/>' % (
            f(x1), f(y1), f(x2), f(y2), p.accent))
    return (shade(p) + "".join(rays)
            + '<circle cx="0" cy="-12" r="8.4" fill="%s" stroke="%s" stroke-width="1.7"/>' % (p.body, p.line)
            + gloss(p, -3.4, -16.0, 2.2, 1.2) + face(0, -11.8, 0.95, e, p))


def look_flower(p, e):
    petals = []
    for i in range(6):
        a = math.radians(i * 60 - 90)
        petals.append('<circle cx="%s" cy="%s" r="4.8" fill="%s" stroke="%s" stroke-width="1.4"/>' % (
            f(7.0 * math.cos(a)), f(-12.6 + 7.0 * math.sin(a)), p.body, p.line))
    return (shade(p) + "".join(petals)
            + '<circle cx="0" cy="-12.6" r="6.4" fill="%s" stroke="%s" stroke-width="1.4"/>' % (p.accent, mix(p.accent, "#000000", 0.3))
            + gloss(p, -2.4, -15.6, 1.6, 0.9) + face(0, -12.4, 0.78, e, p))


def look_cat(p, e):
    return (shade(p)
            + '<path d="M-9.6 -13 L-8.4 -23.4 L-2.6 -18.8 Z M9.6 -13 L8.4 -23.4 L2.6 -18.8 Z" fill="%s" stroke="%s" stroke-width="1.6" stroke-linejoin="round"/>' % (p.body, p.line)
            + '<path d="M-7.6 -16 L-7.4 -20.6 L-4.6 -18.4 Z M7.6 -16 L7.4 -20.6 L4.6 -18.4 Z" fill="%s"/>' % (CHEEK if p.cheeks else p.light)
            + '<ellipse cx="0" cy="-11" rx="10.4" ry="9.2" fill="%s" stroke="%s" stroke-width="1.7"/>' % (p.body, p.line)
            + '<ellipse cx="0" cy="-8.2" rx="4.6" ry="3.2" fill="%s"/>' % p.light
            + '<path d="M-11.6 -9 L-6.6 -9.6 M-11.4 -6.6 L-6.6 -8.2 M11.6 -9 L6.6 -9.6 M11.4 -6.6 L6.6 -8.2" stroke="%s" stroke-width="0.6" stroke-linecap="round"/>' % p.line
            + gloss(p, -5.2, -16.0, 2.2, 1.2) + face(0, -11.6, 0.95, e, p, 1.1)
            + '<path d="M-0.9 -9.6 L0.9 -9.6 L0 -8.6 Z" fill="%s"/>' % (CHEEK if p.cheeks else p.line))


def look_bear(p, e):
    return (shade(p)
            + '<circle cx="-7.4" cy="-18.4" r="3.8" fill="%s" stroke="%s" stroke-width="1.5"/>' % (p.body, p.line)
            + '<circle cx="7.4" cy="-18.4" r="3.8" fill="%s" stroke="%s" stroke-width="1.5"/>' % (p.body, p.line)
            + '<circle cx="-7.4" cy="-18.4" r="1.9" fill="%s"/><circle cx="7.4" cy="-18.4" r="1.9" fill="%s"/>' % (p.light, p.light)
            + '<circle cx="0" cy="-10.6" r="9.8" fill="%s" stroke="%s" stroke-width="1.7"/>' % (p.body, p.line)
            + '<ellipse cx="0" cy="-7.6" rx="4.8" ry="3.6" fill="%s"/>' % p.light
            + '<ellipse cx="0" cy="-9.2" rx="1.5" ry="1.0" fill="%s"/>' % p.ink
            + gloss(p, -4.6, -15.2, 2.0, 1.1) + face(0, -11.2, 0.9, e, p, 1.1))


def look_frog(p, e):
    # the frog's eyes sit on the bumps; its mouth is a wide line across the head
    parts = [shade(p),
             '<circle cx="-5.6" cy="-16.4" r="4.6" fill="%s" stroke="%s" stroke-width="1.6"/>' % (p.body, p.line),
             '<circle cx="5.6" cy="-16.4" r="4.6" fill="%s" stroke="%s" stroke-width="1.6"/>' % (p.body, p.line),
             '<ellipse cx="0" cy="-8.8" rx="11.4" ry="7.8" fill="%s" stroke="%s" stroke-width="1.7"/>' % (p.body, p.line),
             '<circle cx="-5.6" cy="-16.4" r="2.9" fill="#FFFFFF" opacity="%s"/>' % ("0.95" if p.gloss else "0.3"),
             '<circle cx="5.6" cy="-16.4" r="2.9" fill="#FFFFFF" opacity="%s"/>' % ("0.95" if p.gloss else "0.3"),
             '<ellipse cx="0" cy="-5.2" rx="6.8" ry="2.4" fill="%s" opacity="0.8"/>' % p.light,
             gloss(p, -7.0, -11.4, 2.0, 1.0)]
    parts.append(face(0, -15.0, 1.0, e, p, 1.87))
    return "".join(parts)


def look_ladybug(p, e):
    return (shade(p)
            + '<path d="M-2.4 -20.6 Q-4.6 -24.6 -6.6 -24.2 M2.4 -20.6 Q4.6 -24.6 6.6 -24.2" fill="none" stroke="%s" stroke-width="0.9" stroke-linecap="round"/>' % INK_OR(p)
            + '<circle cx="-6.6" cy="-24.2" r="1.1" fill="%s"/><circle cx="6.6" cy="-24.2" r="1.1" fill="%s"/>' % (INK_OR(p), INK_OR(p))
            + '<circle cx="0" cy="-10.8" r="10.4" fill="%s" stroke="%s" stroke-width="1.7"/>' % (p.body, p.line)
            + '<path d="M-8.8 -16.2 Q0 -23.4 8.8 -16.2 Q0 -13.6 -8.8 -16.2 Z" fill="%s"/>' % SPOT(p)
            + '<circle cx="-6.4" cy="-6.4" r="1.8" fill="%s"/><circle cx="6.4" cy="-6.4" r="1.8" fill="%s"/>' % (SPOT(p), SPOT(p))
            + '<circle cx="-8.2" cy="-11.4" r="1.3" fill="%s"/><circle cx="8.2" cy="-11.4" r="1.3" fill="%s"/>' % (SPOT(p), SPOT(p))
            + gloss(p, -4.8, -13.0, 1.8, 1.0) + face(0, -9.6, 0.95, e, p, 0.95))


def INK_OR(p):
    return p.ink if p.gloss == 0 else mix(p.line, "#000000", 0.4)


def SPOT(p):
    return mix(p.line, "#000000", 0.35) if p.gloss else p.line


def heart_path(cx, cy, s):
    return ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(cx), f(cy + 10 * s),
        f(cx - 14 * s), f(cy + 1 * s), f(cx - 10 * s), f(cy - 11 * s), f(cx), f(cy - 5 * s),
        f(cx + 10 * s), f(cy - 11 * s), f(cx + 14 * s), f(cy + 1 * s), f(cx), f(cy + 10 * s)))


def look_heart(p, e):
    return (shade(p) + '<path d="%s" fill="%s" stroke="%s" stroke-width="1.8" stroke-linejoin="round"/>' % (
        heart_path(0, -12.2, 1.0), p.body, p.line)
        + gloss(p, -5.4, -17.2, 2.4, 1.4) + face(0, -12.6, 0.95, e, p))


def look_fish(p, e):
    return (shade(p)
            + '<path d="M-5 -12 L-12 -18.6 Q-10.4 -12 -12 -5.4 Z" fill="%s" stroke="%s" stroke-width="1.5" stroke-linejoin="round"/>' % (p.accent, p.line)
            + '<path d="M1 -19.2 Q3.6 -24.2 7.6 -22 Q6.6 -19.6 5.8 -18.4 Z" fill="%s" stroke="%s" stroke-width="1.2" stroke-linejoin="round"/>' % (p.accent, p.line)
            + '<ellipse cx="2.0" cy="-12" rx="10.2" ry="7.6" fill="%s" stroke="%s" stroke-width="1.7"/>' % (p.body, p.line)
            + '<path d="M-1.6 -17.6 Q-3.4 -12 -1.6 -6.4" fill="none" stroke="%s" stroke-width="0.9" opacity="0.7"/>' % p.line
            + '<ellipse cx="3.6" cy="-8.6" rx="5.6" ry="2.4" fill="%s" opacity="0.7"/>' % p.light
            + gloss(p, 1.4, -16.6, 2.6, 1.1, -10) + face(4.2, -12.2, 0.85, e, p, 0.85))


def look_owl(p, e):
    return (shade(p)
            + '<path d="M-9.2 -17 L-8.6 -24.2 L-4.4 -20.4 Z M9.2 -17 L8.6 -24.2 L4.4 -20.4 Z" fill="%s" stroke="%s" stroke-width="1.4" stroke-linejoin="round"/>' % (p.body, p.line)
            + '<ellipse cx="0" cy="-11.4" rx="10" ry="11" fill="%s" stroke="%s" stroke-width="1.7"/>' % (p.body, p.line)
            + '<ellipse cx="0" cy="-6.4" rx="6.2" ry="5.4" fill="%s"/>' % p.light
            + '<path d="M-3.2 -7.4 q0.8 0.9 1.6 0 q0.8 0.9 1.6 0 q0.8 0.9 1.6 0 M-2.4 -4.6 q0.8 0.9 1.6 0 q0.8 0.9 1.6 0" fill="none" stroke="%s" stroke-width="0.6" stroke-linecap="round"/>' % p.line
            + '<circle cx="-4.0" cy="-14.2" r="3.9" fill="#FFFFFF" opacity="%s" stroke="%s" stroke-width="0.9"/>' % ("1" if p.gloss else "0.3", p.accent)
            + '<circle cx="4.0" cy="-14.2" r="3.9" fill="#FFFFFF" opacity="%s" stroke="%s" stroke-width="0.9"/>' % ("1" if p.gloss else "0.3", p.accent)
            + face(0, -13.2, 1.0, e, p, 1.33)
            + '<path d="M-1.3 -11.8 L1.3 -11.8 L0 -9.6 Z" fill="%s" stroke="%s" stroke-width="0.5" stroke-linejoin="round"/>' % (
                "#FFB52E" if p.cheeks else p.accent, p.line))


def look_chick(p, e):
    return (shade(p)
            + '<path d="M-0.6 -20.4 Q-2.4 -25 0.2 -24.6 Q0.6 -22.4 1.6 -25 Q3.6 -23.6 1.4 -20.4 Z" fill="%s" stroke="%s" stroke-width="1.0" stroke-linejoin="round"/>' % (p.body, p.line)
            + '<circle cx="0" cy="-11" r="10" fill="%s" stroke="%s" stroke-width="1.7"/>' % (p.body, p.line)
            + '<path d="M-10 -9 Q-13 -6.4 -9.6 -4.6 M10 -9 Q13 -6.4 9.6 -4.6" fill="%s" stroke="%s" stroke-width="1.3" stroke-linecap="round"/>' % (p.light, p.line)
            + gloss(p, -4.6, -16.0, 2.2, 1.2)
            + face(0, -12.6, 0.95, e, p, 1.05)
            + '<path d="M-1.8 -10.6 L1.8 -10.6 L0 -8.4 Z" fill="%s" stroke="%s" stroke-width="0.6" stroke-linejoin="round"/>' % (
                p.accent, mix(p.accent, "#000000", 0.3)))


# name, draw, body, line, light, accent
LOOKS = [
    ("star", look_star, "#FFD23F", "#E0951A", "#FFF1A8", "#FFB52E"),
    ("smiley", look_smiley, "#FFC93C", "#E08A1E", "#FFE9A0", "#FF9F1C"),
    ("balloon", look_balloon, "#FF4F6D", "#B8233F", "#FF9BAD", "#FF8FA3"),
    ("sun", look_sun, "#FFB627", "#E06A10", "#FFE08A", "#FF8A1F"),
    ("flower", look_flower, "#FF7EC8", "#C8408F", "#FFC4E6", "#FFD23F"),
    ("cat", look_cat, "#FFA24C", "#C9621A", "#FFE2C2", "#FF7F50"),
    ("bear", look_bear, "#C98B5A", "#8A5530", "#F2D2B0", "#A86B3C"),
    ("frog", look_frog, "#52D273", "#23914A", "#C8F5B0", "#3DB861"),
    ("ladybug", look_ladybug, "#FF4B3E", "#B32218", "#FF9C8F", "#2B2440"),
    ("heart", look_heart, "#FF5C9A", "#C2306A", "#FFB3D1", "#FF8FB8"),
    ("fish", look_fish, "#2EC4F1", "#1477B8", "#B8EEFF", "#FF9F43"),
    ("owl", look_owl, "#A77BEA", "#6B43B0", "#E4D4FF", "#FFB52E"),
    ("chick", look_chick, "#FFE14D", "#D9A21A", "#FFF3A8", "#FF8C1A"),
]

VARIANT_EXPR = ["smile", "wink", "laugh", "love"]


def item(n, draw, body, line, light, accent, col, row):
    full, half, grey, off = palettes(body, line, light, accent)
    art = "ProgressMeterElement_%d" % n
    tx, ty = 20 + col * 40, 34 + row * 40
    out = ['  <g id="%s" transform="translate(%d %d)">' % (art, tx, ty),
           '    <circle id="%s.origin" cx="0" cy="0" r="0.5"/>' % art]

    def frame(label, svg):
        out.append('    <g id="%s.%s">%s</g>' % (art, label, svg))

    frame("off", draw(off, "off"))
    frame("0-percent", draw(grey, "sad"))
    frame("50-percent", draw(half, "neutral"))
    for v in range(4):
        frame("100-percent-%d" % v, draw(full, VARIANT_EXPR[v]) + extras(v))
    # the box every look fits in, around the largest look
    frame("largest_size", '<rect x="-13" y="-26" width="26" height="26" fill="none" stroke="none"/>'
          + draw(full, "laugh") + extras(2))
    out.append("  </g>")
    return "\n".join(out)


def main():
    parts = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Progress-meter elements: thirteen looks (stars, smileys, a balloon, a sun,\n'
             '     a flower and animal faces), each in a 26 x 26 box standing on its\n'
             '     registration point, the middle of its bottom edge. Frames: "off" (dark,\n'
             '     asleep), "0-percent" (grey, sad), "50-percent" (half lit), four lively\n'
             '     "100-percent-N" looks and "largest_size", the box the meter measures.\n'
             '     Written by tools/art/make_meter_art.py; edit that, not this file. -->',
             '<svg xmlns="http://www.w3.org/2000/svg" width="280" height="80" viewBox="0 0 280 80">']
    for i, (name, draw, body, line, light, accent) in enumerate(LOOKS):
        parts.append("  <!-- %s -->" % name)
        parts.append(item(i + 1, draw, body, line, light, accent, i % 7, i // 7))
    parts.append("</svg>")
    with open(OUT, "w") as fh:
        fh.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
