#!/usr/bin/env python3
"""Writes assets/art/game.svg: the answer button (frames idle, pressed, right,
wrong; text field m_text), the play button, the question stand-in, the
answered-question overlay, the scenery bands of the two game backgrounds and
the glowing star with its halo.

Sizes are in units of the 320 px wide design screen: the answer button is a
244 x 46 pill inside a clear 254 x 56 box (room for the green glow), the play
button 88 x 88 with its halo; the layout of a page depends on both.
Run it from anywhere; it rewrites the file in place."""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "game.svg")
def star(cx, cy, r, inner=0.5, n=5, rot=-90):
    pts=[]
    for i in range(2*n):
        rr = r if i%2==0 else r*inner
        a = math.radians(rot + i*180/n)
        pts.append(f"{cx+rr*math.cos(a):.1f} {cy+rr*math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"
def sparkle(cx, cy, r):
    return star(cx, cy, r, 0.28, 4, -90)

svg = []
A = svg.append
A('''<?xml version="1.0" encoding="UTF-8"?>
<!-- Game art: the answer button, the play button, the question stand-in, the
     answered-question overlay, the two game backgrounds' scenery and the
     glowing star, drawn for the 320 x 480 design screen. Art items are groups
     named by their art name, frames are child groups "<art>.<frame>", fields
     are rects "<art>.<field>" (see platform/ArtLibrary.h); the dashed field
     outlines are for the artist only. Shadows are drawn in as translucent
     shapes, so moving art never needs a shadow effect. -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="700" height="900" viewBox="0 0 700 900">
  <defs>
    <linearGradient id="AnsIdle" x1="0" y1="-23" x2="0" y2="23" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFFFFF"/>
      <stop offset="1" stop-color="#E8F1FF"/>
    </linearGradient>
    <linearGradient id="AnsPressed" x1="0" y1="-23" x2="0" y2="23" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#E4EEFF"/>
      <stop offset="1" stop-color="#C4D9FF"/>
    </linearGradient>
    <linearGradient id="AnsRight" x1="0" y1="-23" x2="0" y2="23" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#F3FFF7"/>
      <stop offset="1" stop-color="#C2F2D4"/>
    </linearGradient>
    <linearGradient id="AnsWrong" x1="0" y1="-23" x2="0" y2="23" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF5F4"/>
      <stop offset="1" stop-color="#FFD9D6"/>
    </linearGradient>
    <linearGradient id="PlayBlue" x1="0" y1="-40" x2="0" y2="40" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#4FD0FF"/>
      <stop offset="0.5" stop-color="#00AAFF"/>
      <stop offset="1" stop-color="#2F6BE8"/>
    </linearGradient>
    <linearGradient id="PlayBluePressed" x1="0" y1="-40" x2="0" y2="40" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#86E0FF"/>
      <stop offset="0.5" stop-color="#33BBFF"/>
      <stop offset="1" stop-color="#4A85FF"/>
    </linearGradient>
    <radialGradient id="PlayHalo" cx="0" cy="0" r="44" gradientUnits="userSpaceOnUse">
      <stop offset="0.78" stop-color="#FFFFFF" stop-opacity="0.55"/>
      <stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>
    </radialGradient>
    <linearGradient id="Bkg2Sky" x1="0" y1="0" x2="0" y2="170" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#6F9DFF"/>
      <stop offset="1" stop-color="#9CBCFF"/>
    </linearGradient>
    <linearGradient id="Bkg2HillFar" x1="0" y1="0" x2="0" y2="110" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#B9D3FF"/>
      <stop offset="1" stop-color="#A3C3FF"/>
    </linearGradient>
    <linearGradient id="Bkg2HillNear" x1="0" y1="30" x2="0" y2="110" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#85B3E0"/>
      <stop offset="1" stop-color="#6C9FE0"/>
    </linearGradient>
    <linearGradient id="Bkg3Sky" x1="0" y1="0" x2="0" y2="150" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#3E94FF"/>
      <stop offset="1" stop-color="#A9D8FF"/>
    </linearGradient>
    <linearGradient id="Bkg3Sea" x1="0" y1="140" x2="0" y2="200" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#00AAFF"/>
      <stop offset="1" stop-color="#4AC8FF"/>
    </linearGradient>
    <radialGradient id="SunGlow" cx="0" cy="0" r="40" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF3B0" stop-opacity="0.9"/>
      <stop offset="0.5" stop-color="#FFE27A" stop-opacity="0.4"/>
      <stop offset="1" stop-color="#FFE27A" stop-opacity="0"/>
    </radialGradient>
    <radialGradient id="SunDisc" cx="-6" cy="-6" r="26" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF6A8"/>
      <stop offset="0.6" stop-color="#FFD93B"/>
      <stop offset="1" stop-color="#FFB81C"/>
    </radialGradient>
    <radialGradient id="StarHalo" cx="0" cy="0" r="36" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF6B8" stop-opacity="0.95"/>
      <stop offset="0.45" stop-color="#FFE36B" stop-opacity="0.5"/>
      <stop offset="1" stop-color="#FFE36B" stop-opacity="0"/>
    </radialGradient>
    <linearGradient id="StarBody" x1="0" y1="-22" x2="0" y2="20" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF07A"/>
      <stop offset="1" stop-color="#FFC21F"/>
    </linearGradient>
    <g id="GameCloud">
      <path fill="#D6E4FF" transform="translate(0 4)"
            d="M-40 12 C-56 12 -56 -7 -40 -7 C-40 -23 -18 -27 -11 -14 C-5 -30 22 -30 24 -11 C40 -14 49 5 38 12 C28 18 -30 18 -40 12 Z"/>
      <path fill="#FFFFFF"
            d="M-40 12 C-56 12 -56 -7 -40 -7 C-40 -23 -18 -27 -11 -14 C-5 -30 22 -30 24 -11 C40 -14 49 5 38 12 C28 18 -30 18 -40 12 Z"/>
      <ellipse cx="-12" cy="-9" rx="13" ry="5" fill="#FFFFFF" opacity="0.9"/>
    </g>
  </defs>
''')

# ---------------- Answer1Line ----------------
face = 'x="-122" y="-23" width="244" height="46" rx="23"'
A(f'''
  <!-- Answer button: a big light pill (244 x 46) with a thick blue rim and a
       soft shadow; the word sits in the middle in Andika, dark and large.
       "idle" is its resting look; "pressed" (no colour feedback) is a deeper
       blue; "right" glows green with a check badge; "wrong" turns soft red
       with a cross badge. The clear outer rect gives every frame the same
       size, with room for the glow. -->
  <g id="Answer1Line" transform="translate(140 60)">
    <circle id="Answer1Line.origin" cx="0" cy="0" r="1"/>
    <rect x="-127" y="-28" width="254" height="56" fill="#FFFFFF" fill-opacity="0"/>
    <rect x="-121" y="-18.5" width="242" height="46" rx="23" fill="#123A8A" opacity="0.10"/>
    <rect x="-121" y="-20" width="242" height="46" rx="23" fill="#123A8A" opacity="0.14"/>
    <g id="Answer1Line.idle">
      <rect {face} fill="url(#AnsIdle)" stroke="#4A85FF" stroke-width="4"/>
      <rect x="-106" y="-18.5" width="212" height="11" rx="5.5" fill="#FFFFFF" opacity="0.85"/>
      <circle cx="-106" cy="3" r="4" fill="#9CBCFF"/>
      <circle cx="106" cy="3" r="4" fill="#9CBCFF"/>
    </g>
    <g id="Answer1Line.pressed">
      <rect {face} fill="url(#AnsPressed)" stroke="#2F6BE0" stroke-width="4.5"/>
      <rect x="-106" y="-18.5" width="212" height="9" rx="4.5" fill="#FFFFFF" opacity="0.5"/>
      <circle cx="-106" cy="3" r="4" fill="#4A85FF"/>
      <circle cx="106" cy="3" r="4" fill="#4A85FF"/>
    </g>
    <g id="Answer1Line.right">
      <rect x="-127" y="-28" width="254" height="56" rx="28" fill="#7DF0A8" opacity="0.35"/>
      <rect x="-124.5" y="-26" width="249" height="52" rx="26" fill="#5AE692" opacity="0.45"/>
      <rect {face} fill="url(#AnsRight)" stroke="#1FB45E" stroke-width="4.5"/>
      <rect x="-106" y="-18.5" width="212" height="11" rx="5.5" fill="#FFFFFF" opacity="0.85"/>
      <circle cx="107" cy="0" r="17" fill="#1FB45E" stroke="#FFFFFF" stroke-width="3.5"/>
      <path d="M98.5 0.5 L104.5 7 L116 -6.5" fill="none" stroke="#FFFFFF" stroke-width="4.5"
            stroke-linecap="round" stroke-linejoin="round"/>
      <path d="{sparkle(-108, -17, 7.5)}" fill="#FFD23F" stroke="#FFFFFF" stroke-width="1"/>
      <path d="{sparkle(-96, 18, 4.5)}" fill="#FFFFFF"/>
    </g>
    <g id="Answer1Line.wrong">
      <rect {face} fill="url(#AnsWrong)" stroke="#F2676C" stroke-width="4.5"/>
      <rect x="-106" y="-18.5" width="212" height="11" rx="5.5" fill="#FFFFFF" opacity="0.7"/>
      <circle cx="107" cy="0" r="17" fill="#F2676C" stroke="#FFFFFF" stroke-width="3.5"/>
      <path d="M100.5 -6.5 L113.5 6.5 M113.5 -6.5 L100.5 6.5" fill="none" stroke="#FFFFFF"
            stroke-width="4.5" stroke-linecap="round"/>
    </g>
    <rect id="Answer1Line.m_text" x="-92" y="-22" width="184" height="44"
          font-family="Andika" font-size="38" font-weight="bold" color="#1B2A55" text-anchor="middle"
          style="fill:none;stroke:#FF00FF;stroke-dasharray:4 3"/>
  </g>
''')

# ---------------- PlayAudioButton3 ----------------
speaker = ('M-22 -9 L-12 -9 L2 -21 Q5 -23 5 -19 L5 19 Q5 23 2 21 L-12 9 L-22 9 Q-25 9 -25 6 '
           'L-25 -6 Q-25 -9 -22 -9 Z')
A(f'''
  <!-- Play button: a big round blue button with a white rim and a soft halo,
       a white speaker and two yellow sound waves. 88 x 88 with its halo;
       "pressed" is lighter while a finger is on it. -->
  <g id="PlayAudioButton3" transform="translate(360 60)">
    <circle id="PlayAudioButton3.origin" cx="0" cy="0" r="1"/>
    <circle cx="0" cy="0" r="44" fill="url(#PlayHalo)"/>
    <circle cx="0" cy="4" r="39.5" fill="#123A8A" opacity="0.18"/>
    <g id="PlayAudioButton3.normal">
      <circle cx="0" cy="0" r="39" fill="url(#PlayBlue)" stroke="#FFFFFF" stroke-width="5"/>
      <ellipse cx="0" cy="-20" rx="24" ry="10" fill="#FFFFFF" opacity="0.3"/>
      <path d="{speaker}" transform="translate(2 1)" fill="#FFFFFF"/>
      <path d="M14 -10 Q21 1 14 12" transform="translate(2 0)" fill="none" stroke="#FFD23F" stroke-width="5" stroke-linecap="round"/>
      <path d="M22 -18 Q34 1 22 20" transform="translate(2 0)" fill="none" stroke="#FFD23F" stroke-width="5" stroke-linecap="round"/>
    </g>
    <g id="PlayAudioButton3.pressed">
      <circle cx="0" cy="0" r="39" fill="url(#PlayBluePressed)" stroke="#FFF6C8" stroke-width="5"/>
      <ellipse cx="0" cy="-20" rx="24" ry="10" fill="#FFFFFF" opacity="0.35"/>
      <path d="{speaker}" transform="translate(2 1)" fill="#FFFFFF"/>
      <path d="M14 -10 Q21 1 14 12" transform="translate(2 0)" fill="none" stroke="#FFE680" stroke-width="5" stroke-linecap="round"/>
      <path d="M22 -18 Q34 1 22 20" transform="translate(2 0)" fill="none" stroke="#FFE680" stroke-width="5" stroke-linecap="round"/>
    </g>
  </g>

  <!-- The question of a listening page shows nothing: a clear square the size
       of the play button, so that the layout leaves the play button its room. -->
  <g id="QuestionInvisible" transform="translate(480 60)">
    <rect x="-44" y="-44" width="88" height="88" fill="#FFFFFF" fill-opacity="0"/>
  </g>
''')

# ---------------- QuestionAnsweredScreen_Kids ----------------
conf = []
import random
rnd = random.Random(7)
colors = ["#FFD23F", "#FF6FB5", "#3DDC84", "#00AAFF", "#FF9F1C", "#FFFFFF"]
for i in range(14):
    a = 2*math.pi*i/14
    r = 70 + rnd.uniform(-10, 20)
    cx, cy = r*math.cos(a), r*math.sin(a)
    conf.append(f'<path d="{star(cx, cy, rnd.uniform(6, 11), 0.45)}" fill="{colors[i % len(colors)]}"/>')
A(f'''
  <!-- Overlay over an answered question: "idle" shows nothing; "celebrate"
       is a ring of bright stars. -->
  <g id="QuestionAnsweredScreen_Kids" transform="translate(600 120)">
    <circle id="QuestionAnsweredScreen_Kids.origin" cx="0" cy="0" r="1"/>
    <g id="QuestionAnsweredScreen_Kids.idle">
      <rect x="-4" y="-4" width="8" height="8" fill="#FFFFFF" fill-opacity="0"/>
    </g>
    <g id="QuestionAnsweredScreen_Kids.celebrate">
      {chr(10).join("      " + c for c in conf).strip()}
    </g>
  </g>
''')

# ---------------- Glowing star ----------------
A(f'''
  <!-- Glowing star: a fat yellow star with a smile; its halo is its own art so
       that only the halo's opacity changes as it glows. -->
  <g id="GlowingStar" transform="translate(600 300)">
    <circle id="GlowingStar.origin" cx="0" cy="0" r="1"/>
    <path d="{star(0, 3, 23, 0.52)}" fill="#C77A00" opacity="0.25"/>
    <path d="{star(0, 0, 23, 0.52)}" fill="url(#StarBody)" stroke="#FF9F1C" stroke-width="3" stroke-linejoin="round"/>
    <ellipse cx="-4" cy="-8" rx="5" ry="3" fill="#FFFFFF" opacity="0.7"/>
    <circle cx="-4.5" cy="1" r="1.8" fill="#6B3A00"/>
    <circle cx="4.5" cy="1" r="1.8" fill="#6B3A00"/>
    <path d="M-3.5 5.5 Q0 8.5 3.5 5.5" fill="none" stroke="#6B3A00" stroke-width="1.5" stroke-linecap="round"/>
  </g>
  <g id="GlowingStar_halo" transform="translate(600 400)">
    <circle cx="0" cy="0" r="36" fill="url(#StarHalo)"/>
  </g>
''')

# ---------------- QuizBkg2 scenery ----------------
sp = []
for (x, y, r) in [(34, 30, 6), (118, 22, 4), (206, 54, 5), (292, 26, 7), (60, 118, 4), (262, 128, 5), (168, 104, 3.5)]:
    sp.append(f'<path d="{sparkle(x, y, r)}" fill="#FFFFFF" opacity="0.9"/>')
A(f'''
  <!-- QuizBkg2 scenery. Top band (320 x 170): a deeper blue sky that fades
       into the background's own colour, with clouds and twinkles. Bottom band
       (320 x 110): soft blue hills with white flowers. -->
  <g id="QuizBkg2_top" transform="translate(0 480)">
    <rect x="0" y="0" width="320" height="170" fill="url(#Bkg2Sky)"/>
    <use xlink:href="#GameCloud" transform="translate(62 62) scale(0.9)"/>
    <use xlink:href="#GameCloud" transform="translate(250 84) scale(0.75)"/>
    <use xlink:href="#GameCloud" transform="translate(168 36) scale(0.5)" opacity="0.85"/>
    {chr(10).join("    " + s for s in sp).strip()}
  </g>
  <g id="QuizBkg2_bottom" transform="translate(0 700)">
    <rect x="0" y="0" width="320" height="110" fill="#9CBCFF" fill-opacity="0"/>
    <path d="M0 46 C50 18 110 22 160 44 C210 64 270 26 320 34 L320 110 L0 110 Z" fill="url(#Bkg2HillFar)"/>
    <path d="M0 78 C60 50 120 58 170 76 C220 92 270 62 320 70 L320 110 L0 110 Z" fill="url(#Bkg2HillNear)"/>
    <g fill="#FFFFFF" opacity="0.9">
      <circle cx="42" cy="78" r="3"/><circle cx="58" cy="88" r="2.5"/><circle cx="112" cy="72" r="2.5"/>
      <circle cx="206" cy="92" r="3"/><circle cx="252" cy="80" r="2.5"/><circle cx="292" cy="90" r="3"/>
    </g>
    <g fill="#FFD23F">
      <circle cx="42" cy="78" r="1.2"/><circle cx="206" cy="92" r="1.2"/><circle cx="292" cy="90" r="1.2"/>
    </g>
  </g>
''')

# ---------------- QuizBkg3 scenery ----------------
A(f'''
  <!-- QuizBkg3 scenery: a beach. Top band (320 x 200): blue sky with the sun
       and clouds, the sea with white foam; the sand below is the background's
       own colour. Bottom band (320 x 90): ripples, shells and a starfish. -->
  <g id="QuizBkg3_top" transform="translate(340 480)">
    <rect x="0" y="0" width="320" height="150" fill="url(#Bkg3Sky)"/>
    <g transform="translate(266 44)">
      <circle cx="0" cy="0" r="40" fill="url(#SunGlow)"/>
      <circle cx="0" cy="0" r="22" fill="url(#SunDisc)"/>
    </g>
    <use xlink:href="#GameCloud" transform="translate(70 48) scale(0.85)"/>
    <use xlink:href="#GameCloud" transform="translate(180 86) scale(0.6)" opacity="0.9"/>
    <path d="M0 134 C20 128 40 128 60 134 C80 140 100 140 120 134 C140 128 160 128 180 134 C200 140 220 140 240 134 C260 128 280 128 300 134 C310 137 316 138 320 137 L320 182 C300 190 270 194 240 186 C200 176 170 196 130 190 C90 184 60 196 30 188 C16 184 6 184 0 186 Z"
          fill="url(#Bkg3Sea)"/>
    <path d="M0 186 C6 184 16 184 30 188 C60 196 90 184 130 190 C170 196 200 176 240 186 C270 194 300 190 320 182 L320 190 C300 198 270 202 240 194 C200 184 170 204 130 198 C90 192 60 204 30 196 C16 192 6 192 0 194 Z"
          fill="#FFFFFF" opacity="0.85"/>
    <path d="M0 194 C6 192 16 192 30 196 C60 204 90 192 130 198 C170 204 200 184 240 194 C270 202 300 198 320 190 L320 200 L0 200 Z" fill="#E9D1B2"/>
    <path d="M24 152 q8 -4 16 0 M150 160 q8 -4 16 0 M250 156 q8 -4 16 0" fill="none" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round" opacity="0.7"/>
  </g>
  <g id="QuizBkg3_bottom" transform="translate(340 700)">
    <rect x="0" y="0" width="320" height="90" fill="#E9D1B2" fill-opacity="0"/>
    <path d="M10 40 q30 -8 60 0 M120 58 q30 -8 60 0 M220 34 q30 -8 60 0 M40 76 q24 -6 48 0 M230 72 q24 -6 48 0"
          fill="none" stroke="#D9BC96" stroke-width="3" stroke-linecap="round"/>
    <path d="{star(264, 52, 13, 0.45)}" fill="#FF8A5C" stroke="#FFFFFF" stroke-width="1.5" stroke-linejoin="round"/>
    <g transform="translate(70 56)">
      <path d="M-12 6 Q0 -18 12 6 Z" fill="#FFB3C8" stroke="#FFFFFF" stroke-width="1.5"/>
      <path d="M-6 5 L-2 -6 M0 5 L0 -8 M6 5 L2 -6" stroke="#FF8FB0" stroke-width="1.2"/>
    </g>
    <circle cx="160" cy="34" r="5" fill="#FFFFFF" opacity="0.8"/>
    <circle cx="178" cy="40" r="3" fill="#FFFFFF" opacity="0.8"/>
  </g>
</svg>
''')
open(OUT, 'w').write("".join(svg))
