#!/usr/bin/env python3
"""Writes assets/art/results.svg: the results dialog's card, its three
buttons, the score board and its star.

The buttons' words are drawn as paths (Quicksand Bold) made by the
pellorin-svgtext tool of the build; run `scripts/build` first:
    tools/art/make_results_art.py [path/to/pellorin-svgtext]"""
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
OUT = os.path.join(ROOT, "assets", "art", "results.svg")
SVGTEXT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bin", "pellorin-svgtext")
FONT = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"

NOTE = "Tap the red button to practice the words you missed!"


def word(text, size):
    return subprocess.check_output([SVGTEXT, FONT, str(size), text], stderr=subprocess.DEVNULL).decode().strip()


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def star_path(cx, cy, R, r, rot=-90):
    pts = []
    for i in range(10):
        a = math.radians(rot + i * 36)
        rad = R if i % 2 == 0 else r
        pts.append("%s %s" % (f(cx + rad * math.cos(a)), f(cy + rad * math.sin(a))))
    return "M" + " L".join(pts) + " Z"


def label(text, size, y, ink):
    d = word(text, size)
    return ('<g transform="translate(0 %s)"><path d="%s" fill="none" stroke="%s" stroke-width="3.4" '
            'stroke-linejoin="round"/><path d="%s" fill="#FFFFFF"/></g>' % (f(y), d, ink, d))


DEFS = """  <defs>
    <linearGradient id="ResCard" x1="0" y1="-104" x2="0" y2="128" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFFFFF"/>
      <stop offset="1" stop-color="#E6F0FF"/>
    </linearGradient>
    <linearGradient id="ResHeader" x1="0" y1="-96" x2="0" y2="-52" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF6CC"/>
      <stop offset="1" stop-color="#FFE9A3"/>
    </linearGradient>
    <linearGradient id="BoardBlue" x1="0" y1="-66" x2="0" y2="48" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#6FA8FF"/>
      <stop offset="0.6" stop-color="#4A85FF"/>
      <stop offset="1" stop-color="#2F6AE0"/>
    </linearGradient>
    <linearGradient id="StarGold" x1="0" y1="-18" x2="0" y2="16" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF07A"/>
      <stop offset="0.55" stop-color="#FFD23F"/>
      <stop offset="1" stop-color="#FFAA00"/>
    </linearGradient>
    <linearGradient id="BtnGreen" x1="0" y1="-38" x2="0" y2="38" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#6BEA9E"/><stop offset="0.55" stop-color="#35CF77"/><stop offset="1" stop-color="#1FA85A"/>
    </linearGradient>
    <linearGradient id="BtnGreenP" x1="0" y1="-38" x2="0" y2="38" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#8CF2B6"/><stop offset="0.55" stop-color="#5ADB8F"/><stop offset="1" stop-color="#35BF70"/>
    </linearGradient>
    <linearGradient id="BtnBlue" x1="0" y1="-38" x2="0" y2="38" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#5FD3FF"/><stop offset="0.55" stop-color="#00AAFF"/><stop offset="1" stop-color="#2F7CF6"/>
    </linearGradient>
    <linearGradient id="BtnBlueP" x1="0" y1="-38" x2="0" y2="38" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#8FE1FF"/><stop offset="0.55" stop-color="#33BDFF"/><stop offset="1" stop-color="#4A85FF"/>
    </linearGradient>
    <linearGradient id="BtnRed" x1="0" y1="-34" x2="0" y2="34" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FF8A80"/><stop offset="0.55" stop-color="#FF4F5E"/><stop offset="1" stop-color="#D92A45"/>
    </linearGradient>
    <linearGradient id="BtnRedP" x1="0" y1="-34" x2="0" y2="34" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFAAA3"/><stop offset="0.55" stop-color="#FF737F"/><stop offset="1" stop-color="#E84A62"/>
    </linearGradient>
  </defs>"""


def flags(x0, x1, y0, sag, n, colours):
    """A string of little pennants hanging from (x0, y0) to (x1, y0)."""
    out = ['<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#8C6A3C" stroke-width="1.4"/>' % (
        f(x0), f(y0), f((x0 + x1) / 2), f(y0 + 2 * sag), f(x1), f(y0))]
    for i in range(n):
        t = (i + 0.5) / n
        x = x0 + (x1 - x0) * t
        y = y0 + 2 * sag * 2 * t * (1 - t)
        out.append('<path d="M%s %s L%s %s L%s %s Z" fill="%s" stroke="#FFFFFF" stroke-width="1" stroke-linejoin="round"/>' % (
            f(x - 7), f(y), f(x + 7), f(y), f(x), f(y + 14), colours[i % len(colours)]))
    return "".join(out)


def dialog_bkg():
    art = "ResultsDialog1_bkg"
    confetti = [(-140, -70, "#FF6FB5", 3), (146, -64, "#3DDC84", 3), (-146, 40, "#00AAFF", 2.6),
                (148, 10, "#FFB52E", 2.6), (-60, 116, "#FF5C5C", 2.4), (64, 114, "#A77BEA", 2.4),
                (-132, 112, "#FFD23F", 2.2), (134, 108, "#00AAFF", 2.2)]
    rainbow = []
    for i, c in enumerate(["#FF5C5C", "#FFB52E", "#FFE14D", "#3DDC84", "#00AAFF"]):
        r = 30 - i * 4.4
        rainbow.append('<path d="M%s 104 A%s %s 0 0 1 %s 104" fill="none" stroke="%s" stroke-width="4.6" stroke-linecap="round"/>' % (
            f(-r), f(r), f(r), f(r), c))
    cloud = ('<g fill="#FFFFFF" stroke="#C9DBFF" stroke-width="1.2">'
             '<circle cx="-31" cy="104" r="7"/><circle cx="-24" cy="101" r="8"/><circle cx="24" cy="101" r="8"/><circle cx="31" cy="104" r="7"/></g>')
    return """  <!-- Results card: a white card with a thick blue rim, a sunny header with
       bunting on both sides of the red button's place (a big sparkle sits
       under that button, so the header is whole when there is no button), the
       problem-words note in the header, and a rainbow between the two bottom
       buttons. Buttons: red (0, -123), green (-115, 75), blue (115, 75). -->
  <g id="%(a)s" transform="translate(170 170)">
    <circle id="%(a)s.origin" cx="0" cy="0" r="1"/>
    <rect x="-160" y="-97" width="324" height="232" rx="38" fill="#12306E" opacity="0.10"/>
    <rect x="-161" y="-100" width="324" height="232" rx="38" fill="#12306E" opacity="0.12"/>
    <rect x="-162" y="-104" width="324" height="232" rx="38" fill="url(#ResCard)" stroke="#4A85FF" stroke-width="7"/>
    <rect x="-152" y="-94" width="304" height="212" rx="30" fill="none" stroke="#9CBCFF" stroke-width="2" opacity="0.8"/>
    %(flagsL)s
    %(flagsR)s
    <path d="%(spark)s" fill="#FFD23F" stroke="#F0A500" stroke-width="2" stroke-linejoin="round"/>
    %(rainbow)s
    %(cloud)s
    <rect id="%(a)s.m_problemQuestionsText" x="-140" y="-90" width="280" height="40"
          font-family="Arial Rounded MT Bold" font-size="15" font-weight="bold" color="#2B3A67"
          text-anchor="middle" data-wrap="1" data-text="%(note)s"
          style="fill:none;stroke:#FF00FF;stroke-dasharray:4 3"/>
  </g>""" % {
        "a": art,
        "flagsL": flags(-150, -40, -102, 5, 6, ["#FF5C5C", "#FFB52E", "#3DDC84", "#00AAFF", "#A77BEA", "#FF6FB5"]),
        "flagsR": flags(40, 150, -102, 5, 6, ["#FF6FB5", "#A77BEA", "#00AAFF", "#3DDC84", "#FFB52E", "#FF5C5C"]),
        "spark": "M0 -122 Q4 -108 18 -104 Q4 -100 0 -86 Q-4 -100 -18 -104 Q-4 -108 0 -122 Z",
        "confetti": "".join('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(y), f(r), c) for x, y, c, r in confetti),
        "rainbow": "".join(rainbow),
        "cloud": cloud,
        "note": NOTE,
    }


def replay_pictogram(ink):
    # a round arrow: almost a full circle with its head
    return ('<g transform="translate(0 -9)">'
            '<path d="M12.5 -6 A14 14 0 1 0 13.6 5.2" fill="none" stroke="%(i)s" stroke-width="10" stroke-linecap="round"/>'
            '<path d="M12.5 -6 A14 14 0 1 0 13.6 5.2" fill="none" stroke="#FFFFFF" stroke-width="5.4" stroke-linecap="round"/>'
            '<path d="M5 -12 L19 -14.6 L16.6 -0.4 Z" fill="#FFFFFF" stroke="%(i)s" stroke-width="2.6" stroke-linejoin="round"/>'
            '</g>' % {"i": ink})


def house_pictogram(ink):
    return ('<g transform="translate(0 -9)" stroke="%(i)s" stroke-width="2.8" stroke-linejoin="round">'
            '<path d="M-18 -1 L0 -17 L18 -1 L13 -1 L13 15 L-13 15 L-13 -1 Z" fill="#FFFFFF"/>'
            '<path d="M-4 15 L-4 5 Q0 1 4 5 L4 15 Z" fill="#FFB52E"/>'
            '<path d="M9 -18 L14 -18 L14 -8 L9 -12.4 Z" fill="#FFFFFF"/>'
            '</g>' % {"i": ink})


def practice_pictogram(ink):
    # a word card and, on its corner, a small round arrow: the same words again
    return ('<g transform="translate(0 -9)">'
            '<rect x="-17" y="-14" width="28" height="21" rx="5" fill="#FFFFFF" stroke="%(i)s" stroke-width="2.6"/>'
            '<path d="M-11.5 -6.4 L4.5 -6.4 M-11.5 -0.6 L-1 -0.6" stroke="#FF4F5E" stroke-width="2.8" stroke-linecap="round"/>'
            '<circle cx="10" cy="6" r="9.6" fill="#FFFFFF" stroke="%(i)s" stroke-width="2.4"/>'
            '<path d="M14.4 3.2 A5.2 5.2 0 1 0 14.8 8.4" fill="none" stroke="%(i)s" stroke-width="2.6" stroke-linecap="round"/>'
            '<path d="M11.4 0.6 L16.6 0.4 L15.6 5.2 Z" fill="%(i)s" stroke="%(i)s" stroke-width="1.2" stroke-linejoin="round"/>'
            '</g>' % {"i": ink})


def square_button(art, comment, grad, gradP, rim, ink, pictogram, text):
    lab = label(text, 15, 27, ink)

    def face(g):
        return ('<rect x="-38" y="-38" width="76" height="76" rx="24" fill="url(#%s)" stroke="%s" stroke-width="3.5"/>'
                '<rect x="-30" y="-33" width="60" height="20" rx="10" fill="#FFFFFF" opacity="0.30"/>' % (g, rim)
                + pictogram(ink) + lab)
    return """  <!-- %(c)s -->
  <g id="%(a)s" transform="translate(%(x)s 380)">
    <circle id="%(a)s.origin" cx="0" cy="0" r="1"/>
    <rect x="-38" y="-33" width="78" height="76" rx="24" fill="#12306E" opacity="0.16"/>
    <rect x="-38" y="-35" width="77" height="76" rx="24" fill="#12306E" opacity="0.12"/>
    <g id="%(a)s.normal">%(n)s</g>
    <g id="%(a)s.pressed">%(p)s</g>
  </g>""" % {"c": comment, "a": art, "x": 60 if "Replay" in art else 160, "n": face(grad), "p": face(gradP)}


def red_button():
    art = "ReplayProblemQuestions_button_art"
    lab = label("Practice", 12.5, 23, "#9E1530")

    def face(g):
        return ('<circle cx="0" cy="0" r="34" fill="url(#%s)" stroke="#B0183A" stroke-width="3.5"/>'
                '<ellipse cx="0" cy="-21" rx="20" ry="8" fill="#FFFFFF" opacity="0.32"/>' % g
                + practice_pictogram("#9E1530") + lab)
    return """  <!-- The red round button: replays only the words that were missed. -->
  <g id="%(a)s" transform="translate(270 380)">
    <circle id="%(a)s.origin" cx="0" cy="0" r="1"/>
    <circle cx="1" cy="4" r="35" fill="#12306E" opacity="0.16"/>
    <circle cx="0.5" cy="2" r="35" fill="#12306E" opacity="0.12"/>
    <g id="%(a)s.normal">%(n)s</g>
    <g id="%(a)s.pressed">%(p)s</g>
  </g>""" % {"a": art, "n": face("BtnRed"), "p": face("BtnRedP")}


def score_board():
    art = "TotalScoreBoard"
    return """  <!-- Score board: a blue plaque with the accuracy in large white letters and
       a darker groove for the five stars at y = 20 (x = -80 ... 80). -->
  <g id="%(a)s" transform="translate(170 520)">
    <circle id="%(a)s.origin" cx="0" cy="0" r="1"/>
    <rect x="-116" y="-61" width="236" height="114" rx="30" fill="#12306E" opacity="0.16"/>
    <rect x="-118" y="-66" width="236" height="114" rx="30" fill="url(#BoardBlue)" stroke="#1D4FB8" stroke-width="5"/>
    <rect x="-104" y="-60" width="208" height="26" rx="13" fill="#FFFFFF" opacity="0.22"/>
    <rect x="-104" y="1" width="208" height="38" rx="19" fill="#1D4FB8" opacity="0.45"/>
    <rect id="%(a)s.m_scoreText" x="-106" y="-64" width="212" height="62"
          font-family="Arial Rounded MT Bold" font-size="48" font-weight="bold" color="#FFFFFF"
          text-anchor="middle" style="fill:none;stroke:#FF00FF;stroke-dasharray:4 3"/>
  </g>""" % {"a": art}


def board_star():
    art = "TotalScoreBoardStar"
    outer = star_path(0, 1, 18, 8.4)
    return """  <!-- A score star: "off" is a dark slot, "on" a shining gold star. -->
  <g id="%(a)s" transform="translate(300 520)">
    <g id="%(a)s.off"><path d="%(s)s" fill="#2A4F9E" stroke="#173A80" stroke-width="3" stroke-linejoin="round"/>
      <path d="%(i)s" fill="#3A63B8" opacity="0.7"/></g>
    <g id="%(a)s.on"><path d="%(s)s" fill="url(#StarGold)" stroke="#E08A00" stroke-width="3" stroke-linejoin="round"/>
      <path d="%(i)s" fill="#FFF6B0" opacity="0.75"/>
      <ellipse cx="-5" cy="-6" rx="3.2" ry="1.8" fill="#FFFFFF" opacity="0.85" transform="rotate(-30 -5 -6)"/></g>
  </g>""" % {"a": art, "s": outer, "i": star_path(0, 1, 9.6, 4.4)}


def main():
    parts = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Results art: the card, its three buttons, the score board and its star,\n'
             '     drawn for the 320 x 480 design screen (see platform/ArtLibrary.h for the\n'
             '     conventions). The note on the card is its field\'s data-text; the\n'
             '     buttons\' words are paths. Written by tools/art/make_results_art.py. -->',
             '<svg xmlns="http://www.w3.org/2000/svg" width="340" height="600" viewBox="0 0 340 600">',
             DEFS, dialog_bkg(),
             square_button("ReplayGame_button_art", "Green button: play the same words again.",
                           "BtnGreen", "BtnGreenP", "#14804A", "#0F6B3C", replay_pictogram, "Again"),
             square_button("NewGame_button_art", "Blue button: back home for a new game.",
                           "BtnBlue", "BtnBlueP", "#1D56C8", "#1848A8", house_pictogram, "Home"),
             red_button(), score_board(), board_star(), "</svg>"]
    with open(OUT, "w") as fh:
        fh.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
