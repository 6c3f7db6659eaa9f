#!/usr/bin/env python3
"""Writes assets/art/profiles.svg: the sixteen animal faces a child picks as
their picture (ProfileFace_1 .. ProfileFace_16). Each face is 100 x 100
around its origin, bright and round with a thick soft outline and a gentle
shadow, and each differs from the others in shape and colour, so that a
child who cannot read finds their own."""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art", "profiles.svg")
INK = "#1E2A4A"


def eyes(y=-4, dx=14, r=7, white=True):
    s = ""
    for x in (-dx, dx):
        if white:
            s += f'<circle cx="{x}" cy="{y}" r="{r + 3}" fill="#FFFFFF" stroke="{INK}" stroke-width="2"/>'
        s += f'<circle cx="{x}" cy="{y + 1}" r="{r * 0.6:.1f}" fill="{INK}"/>'
        s += f'<circle cx="{x + r * 0.25:.1f}" cy="{y - r * 0.2:.1f}" r="{r * 0.22:.1f}" fill="#FFFFFF"/>'
    return s


def cheeks(y=10, dx=24, colour="#FF7FA8"):
    return "".join(f'<ellipse cx="{x}" cy="{y}" rx="6" ry="4" fill="{colour}" opacity="0.55"/>' for x in (-dx, dx))


def smile(y=14, w=9):
    return (f'<path d="M{-w} {y} Q0 {y + w} {w} {y}" fill="none" stroke="{INK}" stroke-width="3" '
            f'stroke-linecap="round"/>')


def head(fill, stroke, r=34, cy=4):
    return f'<circle cx="0" cy="{cy}" r="{r}" fill="{fill}" stroke="{stroke}" stroke-width="3.5"/>'


def shine(cy=4, r=34):
    return (f'<ellipse cx="{-r * 0.38:.1f}" cy="{cy - r * 0.55:.1f}" rx="{r * 0.28:.1f}" ry="{r * 0.14:.1f}" '
            f'fill="#FFFFFF" opacity="0.45" transform="rotate(-25 {-r * 0.38:.1f} {cy - r * 0.55:.1f})"/>')


FACES = [
    ("lion", """
      <g fill="#FF8A00" stroke="#C25E00" stroke-width="3">
        {mane}
      </g>
      {head_}
      <ellipse cx="0" cy="14" rx="13" ry="9" fill="#FFF1C7"/>
      <path d="M-5 8 L5 8 L0 13 Z" fill="#7A3E00"/>
      {eyes_} {smile_}""".format(
        mane="".join(f'<circle cx="{40 * __import__("math").cos(a * 0.5236):.1f}" '
                     f'cy="{4 + 40 * __import__("math").sin(a * 0.5236):.1f}" r="12"/>' for a in range(12)),
        head_=head("#FFC83D", "#D98E00", 32), eyes_=eyes(-4, 12, 6), smile_=smile(17, 6))),
    ("frog", """
      <circle cx="-20" cy="-22" r="15" fill="#3DDC84" stroke="#13994F" stroke-width="3.5"/>
      <circle cx="20" cy="-22" r="15" fill="#3DDC84" stroke="#13994F" stroke-width="3.5"/>
      <ellipse cx="0" cy="10" rx="42" ry="30" fill="#3DDC84" stroke="#13994F" stroke-width="3.5"/>
      {eyes_}
      <path d="M-22 12 Q0 30 22 12" fill="none" stroke="{ink}" stroke-width="3.5" stroke-linecap="round"/>
      {cheeks_}""".format(eyes_=eyes(-22, 20, 6), ink=INK, cheeks_=cheeks(14, 28))),
    ("cat", """
      <path d="M-32 -6 L-28 -44 L-6 -26 Z" fill="#B36BFF" stroke="#7A35D0" stroke-width="3.5" stroke-linejoin="round"/>
      <path d="M32 -6 L28 -44 L6 -26 Z" fill="#B36BFF" stroke="#7A35D0" stroke-width="3.5" stroke-linejoin="round"/>
      <path d="M-27 -14 L-25 -34 L-14 -25 Z" fill="#FFB3E0"/>
      <path d="M27 -14 L25 -34 L14 -25 Z" fill="#FFB3E0"/>
      {head_}
      {eyes_}
      <path d="M-4 8 L4 8 L0 12 Z" fill="#FF6FB5"/>
      <path d="M0 12 Q-5 18 -10 15 M0 12 Q5 18 10 15" fill="none" stroke="{ink}" stroke-width="2.5" stroke-linecap="round"/>
      <g stroke="{ink}" stroke-width="2" stroke-linecap="round">
        <path d="M-16 12 L-36 8 M-16 16 L-36 18 M16 12 L36 8 M16 16 L36 18"/>
      </g>""".format(head_=head("#B36BFF", "#7A35D0", 33, 6), eyes_=eyes(-2, 13, 6), ink=INK)),
    ("dog", """
      {head_}
      <ellipse cx="-34" cy="0" rx="11" ry="24" fill="#7A4A22" stroke="#4F2C10" stroke-width="3.5" transform="rotate(15 -34 0)"/>
      <ellipse cx="34" cy="0" rx="11" ry="24" fill="#7A4A22" stroke="#4F2C10" stroke-width="3.5" transform="rotate(-15 34 0)"/>
      <ellipse cx="10" cy="-10" rx="10" ry="9" fill="#FFFFFF" opacity="0.0"/>
      <ellipse cx="0" cy="14" rx="15" ry="11" fill="#F3D9B8"/>
      <ellipse cx="0" cy="9" rx="7" ry="5" fill="{ink}"/>
      {eyes_}
      <path d="M-6 17 Q0 23 6 17" fill="none" stroke="{ink}" stroke-width="3" stroke-linecap="round"/>
      <ellipse cx="0" cy="24" rx="4" ry="5" fill="#FF6B6B"/>""".format(
        head_=head("#D9A066", "#8F5A2B", 31, 4), eyes_=eyes(-6, 11, 5), ink=INK)),
    ("panda", """
      <circle cx="-26" cy="-26" r="12" fill="#2A2A35" stroke="#101018" stroke-width="3"/>
      <circle cx="26" cy="-26" r="12" fill="#2A2A35" stroke="#101018" stroke-width="3"/>
      {head_}
      <ellipse cx="-13" cy="-2" rx="9" ry="11" fill="#2A2A35" transform="rotate(25 -13 -2)"/>
      <ellipse cx="13" cy="-2" rx="9" ry="11" fill="#2A2A35" transform="rotate(-25 13 -2)"/>
      {eyes_}
      <ellipse cx="0" cy="12" rx="6" ry="4" fill="#2A2A35"/>
      {smile_} {cheeks_}""".format(head_=head("#FFFFFF", "#5A5A70", 33, 4), eyes_=eyes(-2, 13, 4, False),
                                    smile_=smile(17, 6), cheeks_=cheeks(12, 24))),
    ("pig", """
      <path d="M-30 -14 L-30 -40 L-10 -28 Z" fill="#FF8FC8" stroke="#D94F94" stroke-width="3.5" stroke-linejoin="round"/>
      <path d="M30 -14 L30 -40 L10 -28 Z" fill="#FF8FC8" stroke="#D94F94" stroke-width="3.5" stroke-linejoin="round"/>
      {head_}
      {eyes_}
      <ellipse cx="0" cy="13" rx="15" ry="11" fill="#FFB8DB" stroke="#D94F94" stroke-width="3"/>
      <ellipse cx="-5" cy="13" rx="3" ry="4.5" fill="#B8336F"/>
      <ellipse cx="5" cy="13" rx="3" ry="4.5" fill="#B8336F"/>""".format(
        head_=head("#FF8FC8", "#D94F94", 34, 4), eyes_=eyes(-8, 14, 5))),
    ("fox", """
      <path d="M-36 -8 L-30 -46 L-8 -24 Z" fill="#FF6B35" stroke="#C23F0E" stroke-width="3.5" stroke-linejoin="round"/>
      <path d="M36 -8 L30 -46 L8 -24 Z" fill="#FF6B35" stroke="#C23F0E" stroke-width="3.5" stroke-linejoin="round"/>
      <path d="M-29 -16 L-27 -36 L-15 -24 Z" fill="#2A2A35"/>
      <path d="M29 -16 L27 -36 L15 -24 Z" fill="#2A2A35"/>
      <path d="M-40 -10 Q-36 -30 0 -30 Q36 -30 40 -10 Q30 24 0 40 Q-30 24 -40 -10 Z" fill="#FF6B35" stroke="#C23F0E"
            stroke-width="3.5" stroke-linejoin="round"/>
      <path d="M-38 -6 Q-20 4 -6 10 Q-2 26 0 38 Q-28 24 -38 -6 Z" fill="#FFFFFF"/>
      <path d="M38 -6 Q20 4 6 10 Q2 26 0 38 Q28 24 38 -6 Z" fill="#FFFFFF"/>
      {eyes_}
      <ellipse cx="0" cy="30" rx="6" ry="4.5" fill="{ink}"/>""".format(eyes_=eyes(-6, 14, 5), ink=INK)),
    ("owl", """
      <path d="M-32 -18 L-30 -46 L-12 -30 Z" fill="#16B8B8" stroke="#0B7F80" stroke-width="3.5" stroke-linejoin="round"/>
      <path d="M32 -18 L30 -46 L12 -30 Z" fill="#16B8B8" stroke="#0B7F80" stroke-width="3.5" stroke-linejoin="round"/>
      <ellipse cx="0" cy="4" rx="36" ry="38" fill="#16B8B8" stroke="#0B7F80" stroke-width="3.5"/>
      <circle cx="-15" cy="-6" r="15" fill="#FFF3B0" stroke="#0B7F80" stroke-width="2.5"/>
      <circle cx="15" cy="-6" r="15" fill="#FFF3B0" stroke="#0B7F80" stroke-width="2.5"/>
      {eyes_}
      <path d="M-6 8 L6 8 L0 20 Z" fill="#FFB81C" stroke="#C27A00" stroke-width="2" stroke-linejoin="round"/>
      <path d="M-18 28 Q-12 24 -6 28 Q0 24 6 28 Q12 24 18 28" fill="none" stroke="#0B7F80" stroke-width="2.5"
            stroke-linecap="round"/>""".format(eyes_=eyes(-6, 15, 6))),
    ("rabbit", """
      <ellipse cx="-14" cy="-34" rx="10" ry="24" fill="#7FD0FF" stroke="#2E8FCC" stroke-width="3.5" transform="rotate(-10 -14 -34)"/>
      <ellipse cx="14" cy="-34" rx="10" ry="24" fill="#7FD0FF" stroke="#2E8FCC" stroke-width="3.5" transform="rotate(10 14 -34)"/>
      <ellipse cx="-14" cy="-34" rx="4.5" ry="16" fill="#FFC2E2" transform="rotate(-10 -14 -34)"/>
      <ellipse cx="14" cy="-34" rx="4.5" ry="16" fill="#FFC2E2" transform="rotate(10 14 -34)"/>
      {head_}
      {eyes_}
      <ellipse cx="0" cy="14" rx="5" ry="3.5" fill="#FF6FB5"/>
      <path d="M0 17 Q-5 23 -9 20 M0 17 Q5 23 9 20" fill="none" stroke="{ink}" stroke-width="2.5" stroke-linecap="round"/>
      <rect x="-5" y="21" width="10" height="7" rx="2" fill="#FFFFFF" stroke="{ink}" stroke-width="1.5"/>
      {cheeks_}""".format(head_=head("#7FD0FF", "#2E8FCC", 30, 12), eyes_=eyes(4, 12, 5), ink=INK,
                          cheeks_=cheeks(16, 20))),
    ("mouse", """
      <circle cx="-28" cy="-20" r="19" fill="#B4BDCF" stroke="#6C7790" stroke-width="3.5"/>
      <circle cx="28" cy="-20" r="19" fill="#B4BDCF" stroke="#6C7790" stroke-width="3.5"/>
      <circle cx="-28" cy="-20" r="11" fill="#FFC2E2"/>
      <circle cx="28" cy="-20" r="11" fill="#FFC2E2"/>
      <path d="M-28 4 Q-26 -22 0 -22 Q26 -22 28 4 Q20 34 0 40 Q-20 34 -28 4 Z" fill="#B4BDCF" stroke="#6C7790"
            stroke-width="3.5" stroke-linejoin="round"/>
      {eyes_}
      <circle cx="0" cy="30" r="5" fill="#FF6FB5" stroke="{ink}" stroke-width="1.5"/>
      <g stroke="{ink}" stroke-width="2" stroke-linecap="round">
        <path d="M-8 26 L-28 22 M-8 30 L-28 32 M8 26 L28 22 M8 30 L28 32"/>
      </g>""".format(eyes_=eyes(2, 10, 5), ink=INK)),
    ("penguin", """
      <path d="M0 -40 Q36 -40 36 8 Q36 40 0 42 Q-36 40 -36 8 Q-36 -40 0 -40 Z" fill="#2B3F8C" stroke="#14225C" stroke-width="3.5"/>
      <path d="M0 -18 Q-10 -30 -22 -18 Q-30 10 -18 30 Q0 40 18 30 Q30 10 22 -18 Q10 -30 0 -18 Z" fill="#FFFFFF"/>
      {eyes_}
      <path d="M-8 6 L8 6 L0 16 Z" fill="#FFB81C" stroke="#C27A00" stroke-width="2" stroke-linejoin="round"/>
      {cheeks_}""".format(eyes_=eyes(-6, 11, 5, False), cheeks_=cheeks(12, 18))),
    ("elephant", """
      <ellipse cx="-32" cy="0" rx="20" ry="26" fill="#4A85FF" stroke="#2355C4" stroke-width="3.5"/>
      <ellipse cx="32" cy="0" rx="20" ry="26" fill="#4A85FF" stroke="#2355C4" stroke-width="3.5"/>
      <ellipse cx="-32" cy="0" rx="11" ry="16" fill="#FF9BC8" opacity="0.8"/>
      <ellipse cx="32" cy="0" rx="11" ry="16" fill="#FF9BC8" opacity="0.8"/>
      {head_}
      {eyes_}
      <path d="M-7 6 Q-8 30 4 40 Q12 44 14 36 Q6 32 7 6 Z" fill="#4A85FF" stroke="#2355C4" stroke-width="3" stroke-linejoin="round"/>
      {cheeks_}""".format(head_=head("#4A85FF", "#2355C4", 26, -2), eyes_=eyes(-8, 11, 5), cheeks_=cheeks(6, 17))),
    ("monkey", """
      <circle cx="-34" cy="2" r="13" fill="#8B5A2B" stroke="#5A3512" stroke-width="3.5"/>
      <circle cx="34" cy="2" r="13" fill="#8B5A2B" stroke="#5A3512" stroke-width="3.5"/>
      <circle cx="-34" cy="2" r="7" fill="#F5C9A0"/>
      <circle cx="34" cy="2" r="7" fill="#F5C9A0"/>
      {head_}
      <path d="M0 -8 Q-8 -20 -18 -14 Q-28 -6 -22 8 Q-26 30 0 32 Q26 30 22 8 Q28 -6 18 -14 Q8 -20 0 -8 Z" fill="#F5C9A0"/>
      {eyes_}
      <path d="M-12 18 Q0 28 12 18" fill="none" stroke="{ink}" stroke-width="3" stroke-linecap="round"/>
      <circle cx="-3" cy="10" r="1.8" fill="{ink}"/><circle cx="3" cy="10" r="1.8" fill="{ink}"/>""".format(
        head_=head("#8B5A2B", "#5A3512", 32, 2), eyes_=eyes(-4, 10, 5), ink=INK)),
    ("chick", """
      <path d="M-4 -34 Q-8 -48 2 -46 Q0 -40 4 -36 Q10 -46 14 -40 Q8 -36 6 -32 Z" fill="#FFE94D" stroke="#D9B300"
            stroke-width="3" stroke-linejoin="round"/>
      {head_}
      {eyes_}
      <path d="M-9 6 L9 6 L0 18 Z" fill="#FF8A00" stroke="#C25E00" stroke-width="2.5" stroke-linejoin="round"/>
      <path d="M-32 14 Q-42 6 -44 20 Q-38 26 -30 22 Z" fill="#FFD21F" stroke="#D9B300" stroke-width="3" stroke-linejoin="round"/>
      <path d="M32 14 Q42 6 44 20 Q38 26 30 22 Z" fill="#FFD21F" stroke="#D9B300" stroke-width="3" stroke-linejoin="round"/>
      {cheeks_}""".format(head_=head("#FFE94D", "#D9B300", 34, 4), eyes_=eyes(-6, 13, 5, False),
                          cheeks_=cheeks(12, 22, "#FF8A5C"))),
    ("crab", """
      <g fill="#FF4B4B" stroke="#B81E1E" stroke-width="3.5" stroke-linejoin="round">
        <path d="M-30 -4 L-38 -22"/><path d="M30 -4 L38 -22"/>
        <path d="M-44 -40 Q-28 -44 -30 -28 L-38 -30 L-36 -22 Q-50 -24 -44 -40 Z"/>
        <path d="M44 -40 Q28 -44 30 -28 L38 -30 L36 -22 Q50 -24 44 -40 Z"/>
        <path d="M-10 -18 L-12 -32"/><path d="M10 -18 L12 -32"/>
      </g>
      <ellipse cx="0" cy="10" rx="40" ry="28" fill="#FF4B4B" stroke="#B81E1E" stroke-width="3.5"/>
      <circle cx="-12" cy="-32" r="8" fill="#FFFFFF" stroke="{ink}" stroke-width="2"/>
      <circle cx="12" cy="-32" r="8" fill="#FFFFFF" stroke="{ink}" stroke-width="2"/>
      <circle cx="-12" cy="-31" r="4" fill="{ink}"/><circle cx="12" cy="-31" r="4" fill="{ink}"/>
      <path d="M-16 14 Q0 28 16 14" fill="none" stroke="{ink}" stroke-width="3.5" stroke-linecap="round"/>
      {cheeks_}""".format(ink=INK, cheeks_=cheeks(10, 24, "#FFD1D1"))),
    ("octopus", """
      <g fill="#E040A0" stroke="#A01870" stroke-width="3.5" stroke-linejoin="round">
        <path d="M-30 14 Q-42 34 -34 42 Q-26 38 -22 24 Z"/>
        <path d="M-16 20 Q-22 40 -14 46 Q-6 40 -6 24 Z"/>
        <path d="M16 20 Q22 40 14 46 Q6 40 6 24 Z"/>
        <path d="M30 14 Q42 34 34 42 Q26 38 22 24 Z"/>
      </g>
      <path d="M-34 10 Q-36 -40 0 -40 Q36 -40 34 10 Q34 26 0 26 Q-34 26 -34 10 Z" fill="#E040A0" stroke="#A01870"
            stroke-width="3.5"/>
      <circle cx="-14" cy="-24" r="4" fill="#FF9BD2"/><circle cx="20" cy="-16" r="3" fill="#FF9BD2"/>
      {eyes_}
      {smile_}""".format(eyes_=eyes(-4, 12, 5), smile_=smile(10, 7))),
]


def face(index, name, body):
    x = 60 + (index % 4) * 120
    y = 60 + (index // 4) * 120
    return f"""
  <!-- {name}: 100 x 100 around its origin. -->
  <g id="ProfileFace_{index + 1}" transform="translate({x} {y})">
    <rect x="-50" y="-50" width="100" height="100" fill="none"/>
    <ellipse cx="2" cy="44" rx="34" ry="5" fill="#12306E" opacity="0.14"/>
    {body.strip()}
    {shine(-4, 30)}
  </g>"""


def main():
    parts = [face(i, n, b) for i, (n, b) in enumerate(FACES)]
    svg = f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- The players' pictures: sixteen animal faces (ProfileFace_1 .. ProfileFace_16),
     each 100 x 100 around its origin, bright and round with thick soft outlines,
     each a different animal in a different colour: {", ".join(n for n, _ in FACES)}.
     Made by tools/art/make_profile_art.py. -->
<svg xmlns="http://www.w3.org/2000/svg" width="480" height="480" viewBox="0 0 480 480">{"".join(parts)}
</svg>
"""
    with open(OUT, "w") as f:
        f.write(svg)


if __name__ == "__main__":
    main()
