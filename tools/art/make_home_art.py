#!/usr/bin/env python3
# Draws assets/art/home.svg: the home, welcome and options art. Lettering is
# outlined with build/bin/pellorin-svgtext, so build first.
import re
import subprocess
import os, sys
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TP = os.path.join(ROOT, 'build/bin/pellorin-svgtext')
QS='/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf'
SP='/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf'
def tp(text, size, font=QS, outline=None):
    # The words as one path, centred on x = 0, baseline on y = 0; with an
    # outline width, the letters grown by that outline, to fill.
    args = [TP, font, str(size), text] + ([str(outline)] if outline else [])
    d = subprocess.run(args, capture_output=True, text=True, check=True).stdout.strip()
    # A tenth of a unit is finer than any screen shows; shorter paths parse faster.
    return re.sub(r'-?\d+\.\d+', lambda m: ('%.1f' % float(m.group())).rstrip('0').rstrip('.').replace('-0', '-0') or '0', d)

out = []
welcome_out = []
sheet = [out]
def W(text):
    sheet[0].append(text)
W('''<?xml version="1.0" encoding="UTF-8"?>
<!-- Home and options art, drawn for the 320 x 480 design screen: the level
     carousel (its band, two panels, arrows and level buttons), the navigation
     buttons of the home screen, and the options dialog with its buttons (the
     welcome message and the big one-line button are in welcome.svg). Art items are groups named by their art
     name, fields are rects "<art>.<field>" (see platform/ArtLibrary.h), and a
     "<art>.origin" marker sets the registration point where it is not the
     centre. Lettering that is part of the art (the rate buttons, the welcome
     message) is outlined text from the bundled Quicksand Bold and League
     Spartan Black; labels are text fields. Made by tools/art/make_home_art.py.
     Soft shadows are stacked translucent shapes; the dashed field outlines
     are for the artist only and are never drawn by the app. -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="1000" height="1400" viewBox="0 0 1000 1400">
  <defs>
    <linearGradient id="HomeTile" x1="0" y1="-30" x2="0" y2="30" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFFFFF"/>
      <stop offset="1" stop-color="#DDEBFF"/>
    </linearGradient>
    <linearGradient id="HomeTilePressed" x1="0" y1="-30" x2="0" y2="30" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF9D6"/>
      <stop offset="1" stop-color="#FFE99A"/>
    </linearGradient>
    <linearGradient id="HomePanel1" x1="0" y1="-72" x2="0" y2="72" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF8DC"/>
      <stop offset="1" stop-color="#FFE7A3"/>
    </linearGradient>
    <linearGradient id="HomePanel2" x1="0" y1="-72" x2="0" y2="72" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#F4ECFF"/>
      <stop offset="1" stop-color="#DCCBFF"/>
    </linearGradient>
    <linearGradient id="HomeArrow" x1="-13" y1="0" x2="13" y2="0" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFE066"/>
      <stop offset="1" stop-color="#FFB81C"/>
    </linearGradient>
    <linearGradient id="HomeArrowPressed" x1="-13" y1="0" x2="13" y2="0" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF2A8"/>
      <stop offset="1" stop-color="#FFD23F"/>
    </linearGradient>
    <linearGradient id="HomeSun" x1="0" y1="-28" x2="0" y2="28" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF07A"/>
      <stop offset="0.55" stop-color="#FFD23F"/>
      <stop offset="1" stop-color="#FFB81C"/>
    </linearGradient>
    <linearGradient id="HomeSunPressed" x1="0" y1="-28" x2="0" y2="28" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF8C0"/>
      <stop offset="1" stop-color="#FFE066"/>
    </linearGradient>
    <linearGradient id="HomeGreen" x1="0" y1="-24" x2="0" y2="24" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#6BEBA4"/>
      <stop offset="0.55" stop-color="#3DDC84"/>
      <stop offset="1" stop-color="#1FB565"/>
    </linearGradient>
    <linearGradient id="HomeGreenPressed" x1="0" y1="-24" x2="0" y2="24" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#9AF5C2"/>
      <stop offset="1" stop-color="#4FE394"/>
    </linearGradient>
    <linearGradient id="HomeCoral" x1="0" y1="-24" x2="0" y2="24" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FF9AA0"/>
      <stop offset="0.55" stop-color="#FF6B6B"/>
      <stop offset="1" stop-color="#F0474F"/>
    </linearGradient>
    <linearGradient id="HomeCoralPressed" x1="0" y1="-24" x2="0" y2="24" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFC2C5"/>
      <stop offset="1" stop-color="#FF8A8F"/>
    </linearGradient>
    <linearGradient id="HomePurple" x1="0" y1="-22" x2="0" y2="22" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#C99BFF"/>
      <stop offset="0.55" stop-color="#B36BFF"/>
      <stop offset="1" stop-color="#8E4BE8"/>
    </linearGradient>
    <linearGradient id="HomePurplePressed" x1="0" y1="-22" x2="0" y2="22" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#DEC2FF"/>
      <stop offset="1" stop-color="#C28AFF"/>
    </linearGradient>
    <linearGradient id="HomeBlue" x1="0" y1="-24" x2="0" y2="24" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#4FD0FF"/>
      <stop offset="0.55" stop-color="#00AAFF"/>
      <stop offset="1" stop-color="#2F7CF6"/>
    </linearGradient>
    <linearGradient id="HomeBluePressed" x1="0" y1="-24" x2="0" y2="24" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#7FDFFF"/>
      <stop offset="0.55" stop-color="#2BBBFF"/>
      <stop offset="1" stop-color="#4A85FF"/>
    </linearGradient>
    <linearGradient id="HomePink" x1="0" y1="-28" x2="0" y2="28" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFA3D2"/>
      <stop offset="0.55" stop-color="#FF6FB5"/>
      <stop offset="1" stop-color="#EC4D9C"/>
    </linearGradient>
    <linearGradient id="HomePinkPressed" x1="0" y1="-28" x2="0" y2="28" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFC9E4"/>
      <stop offset="1" stop-color="#FF8EC5"/>
    </linearGradient>
    <linearGradient id="HomeTeal" x1="0" y1="-28" x2="0" y2="28" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#6BEBA4"/>
      <stop offset="0.55" stop-color="#2CCB8F"/>
      <stop offset="1" stop-color="#14A878"/>
    </linearGradient>
    <linearGradient id="HomeTealPressed" x1="0" y1="-28" x2="0" y2="28" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#A3F5CB"/>
      <stop offset="1" stop-color="#52DDA6"/>
    </linearGradient>
    <linearGradient id="HomeCard" x1="0" y1="0" x2="0" y2="300" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFFFFF"/>
      <stop offset="1" stop-color="#EEF5FF"/>
    </linearGradient>
    <linearGradient id="OptionsCard" x1="0" y1="-411" x2="0" y2="65" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFFFFF"/>
      <stop offset="1" stop-color="#EAF3FF"/>
    </linearGradient>
    <path id="HomeStar" d="M0 -10 L2.9 -4 L9.5 -3.1 L4.7 1.5 L5.9 8.1 L0 5 L-5.9 8.1 L-4.7 1.5 L-9.5 -3.1 L-2.9 -4 Z"/>
  </defs>
''')

HEADER = out[0]
# ---------- carousel band ----------
W('''
  <!-- The carousel's band: a frosted white strip with rounded ends across the
       screen, behind the arrows and the sliding panels. 320 x 144. -->
  <g id="Carousel_bkg" transform="translate(170 90)">
    <rect x="-158" y="-66" width="316" height="136" rx="28" fill="#12306E" opacity="0.10"/>
    <rect x="-158" y="-70" width="316" height="136" rx="28" fill="#FFFFFF" opacity="0.42"
          stroke="#FFFFFF" stroke-width="3" stroke-opacity="0.85"/>
    <rect x="-160" y="-72" width="320" height="144" fill="none"/>
  </g>
''')

def panel(name, grad, rim, dots, comment):
    W(f'''
  <!-- {comment} 256 x 144: a bright card with a thick soft rim; the level
       buttons stand on its middle. -->
  <g id="{name}" transform="translate(170 {260 if name.endswith('1_bkg') else 420})">
    <rect x="-126" y="-68" width="252" height="140" rx="24" fill="#12306E" opacity="0.12"/>
    <rect x="-126" y="-70" width="252" height="138" rx="24" fill="url(#{grad})" stroke="{rim}" stroke-width="5"/>
    <rect x="-118" y="-62" width="236" height="122" rx="18" fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.8"/>
    <use xlink:href="#HomeStar" transform="translate(-112 -56) scale(0.55)" fill="{dots[0]}"/>
    <use xlink:href="#HomeStar" transform="translate(112 -56) scale(0.55)" fill="{dots[1]}"/>
    <use xlink:href="#HomeStar" transform="translate(-112 56) scale(0.45)" fill="{dots[2]}"/>
    <use xlink:href="#HomeStar" transform="translate(112 56) scale(0.45)" fill="{dots[3]}"/>
  </g>
''')
panel('CarouselPanel_1_bkg','HomePanel1','#FFC531',['#FF6B6B','#00AAFF','#3DDC84','#B36BFF'],'Panel 1 (the grade levels): sunny yellow.')
panel('CarouselPanel_2_bkg','HomePanel2','#B36BFF',['#FFD23F','#FF6FB5','#00AAFF','#3DDC84'],'Panel 2 (custom lists 3 to 10): lilac.')

# ---------- arrow ----------
W('''
  <!-- The carousel arrow: a tall sunny tab with a white chevron pointing
       forward (right); the back arrow is the same art turned half round.
       26 x 130; frame "pressed" is lighter. -->
  <g id="CarouselForward_button_art" transform="translate(330 260)">
    <circle id="CarouselForward_button_art.origin" cx="0" cy="0" r="1"/>
    <rect x="-12" y="-61" width="26" height="126" rx="13" fill="#12306E" opacity="0.16"/>
    <g id="CarouselForward_button_art.normal">
      <rect x="-13" y="-63" width="26" height="126" rx="13" fill="url(#HomeArrow)" stroke="#E08A00" stroke-width="3"/>
      <rect x="-8" y="-56" width="6" height="40" rx="3" fill="#FFFFFF" opacity="0.45"/>
    </g>
    <g id="CarouselForward_button_art.pressed">
      <rect x="-13" y="-63" width="26" height="126" rx="13" fill="url(#HomeArrowPressed)" stroke="#E08A00" stroke-width="3"/>
      <rect x="-8" y="-56" width="6" height="40" rx="3" fill="#FFFFFF" opacity="0.6"/>
    </g>
    <path d="M-4 -14 L6 0 L-4 14" fill="none" stroke="#B35F00" stroke-width="8" stroke-linecap="round" stroke-linejoin="round" opacity="0.35" transform="translate(0.8 1.5)"/>
    <path d="M-4 -14 L6 0 L-4 14" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>
  </g>
''')

# ---------- level buttons ----------
def tile(name, x, y, field, comment):
    W(f'''
  <!-- {comment} -->
  <g id="{name}" transform="translate({x} {y})">
    <circle id="{name}.origin" cx="0" cy="0" r="1"/>
    <rect x="-27" y="-26" width="56" height="58" rx="15" fill="#12306E" opacity="0.12"/>
    <rect x="-28" y="-28" width="56" height="60" rx="15" fill="#2B62D6"/>
    <g id="{name}.normal">
      <rect x="-28" y="-30" width="56" height="58" rx="15" fill="url(#HomeTile)" stroke="#4A85FF" stroke-width="3.5"/>
      <rect x="-20" y="-25" width="40" height="9" rx="4.5" fill="#FFFFFF" opacity="0.9"/>
    </g>
    <g id="{name}.pressed">
      <rect x="-28" y="-30" width="56" height="58" rx="15" fill="url(#HomeTilePressed)" stroke="#FFB81C" stroke-width="3.5"/>
      <rect x="-20" y="-25" width="40" height="9" rx="4.5" fill="#FFFFFF" opacity="0.9"/>
    </g>
    {field}
  </g>
''')
tile('LevelSelector2_button_art',420,260,
 '''<rect id="LevelSelector2_button_art.m_text" x="-25" y="-22" width="50" height="44"
          font-family="Arial Rounded MT Bold" font-size="15" font-weight="bold" color="#1B3C8C"
          text-anchor="middle" data-wrap="1"
          style="fill:none;stroke:#FF00FF;stroke-dasharray:4 3"/>''',
 'A level button for a label of two lines (or a longer one): a white tile with a blue rim and a deep blue base; 56 x 60. Frame "pressed" turns it sunny.')
tile('LevelSelector2oneLine_button_art',500,260,
 '''<rect id="LevelSelector2oneLine_button_art.m_text" x="-26" y="-17" width="52" height="32"
          font-family="Arial Rounded MT Bold" font-size="23" font-weight="bold" color="#1B3C8C"
          text-anchor="middle"
          style="fill:none;stroke:#FF00FF;stroke-dasharray:4 3"/>''',
 'A level button for a short label (PK, K, or a short list name): the same tile with a larger one-line label.')

# ---------- navigation pills ----------
def pill(name, x, y, grad, rim, icon, field, comment, extra=''):
    W(f'''
  <!-- {comment} -->
  <g id="{name}" transform="translate({x} {y})">
    <circle id="{name}.origin" cx="0" cy="0" r="1"/>
    <rect x="-119" y="-20" width="240" height="46" rx="23" fill="#12306E" opacity="0.14"/>
    <rect x="-120" y="-22" width="240" height="46" rx="23" fill="#12306E" opacity="0.10"/>
    <g id="{name}.normal">
      <rect x="-120" y="-23" width="240" height="46" rx="23" fill="url(#{grad})" stroke="{rim}" stroke-width="3"/>
      <rect x="-100" y="-19" width="200" height="13" rx="6.5" fill="#FFFFFF" opacity="0.32"/>
    </g>
    <g id="{name}.pressed">
      <rect x="-120" y="-23" width="240" height="46" rx="23" fill="url(#{grad}Pressed)" stroke="{rim}" stroke-width="3"/>
      <rect x="-100" y="-19" width="200" height="13" rx="6.5" fill="#FFFFFF" opacity="0.45"/>
    </g>
    {icon}
    {field}{extra}
  </g>
''')
def label_field(name, x0, w, size=17, color='#FFFFFF', h=26):
    return f'''<rect id="{name}.m_text" x="{x0}" y="{-h/2}" width="{w}" height="{h}"
          font-family="Arial Rounded MT Bold" font-size="{size}" font-weight="bold" color="{color}"
          text-anchor="middle"
          style="fill:none;stroke:#FF00FF;stroke-dasharray:4 3"/>'''

results_icon='''<circle cx="-96" cy="0" r="17" fill="#FFFFFF"/>
    <rect x="-105" y="-2" width="5" height="10" rx="1.5" fill="#3DDC84"/>
    <rect x="-98.5" y="-9" width="5" height="17" rx="1.5" fill="#00AAFF"/>
    <rect x="-92" y="-5" width="5" height="13" rx="1.5" fill="#FF9F1C"/>
    <rect x="-107" y="8.5" width="22" height="2.5" rx="1.2" fill="#1B3C8C"/>'''
pill('ViewResultsLog_button_art',170,560,'HomeGreen','#128A4B',results_icon,label_field('ViewResultsLog_button_art',-74,184),
     'The "View Results" button: a green pill with a little bar chart; 240 x 46.')
stats_icon='''<circle cx="-96" cy="0" r="17" fill="#FFFFFF"/>
    <circle cx="-96" cy="0" r="11.5" fill="none" stroke="#FF6B6B" stroke-width="3.5"/>
    <circle cx="-96" cy="0" r="5" fill="#FF6B6B"/>
    <path d="M-96 0 L-84 -12" stroke="#1B3C8C" stroke-width="3" stroke-linecap="round"/>
    <path d="M-86 -15 L-81 -15 L-81 -10" fill="none" stroke="#1B3C8C" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>'''
pill('ViewStats_button_art',170,630,'HomeCoral','#C22A35',stats_icon,label_field('ViewStats_button_art',-74,184),
     'The "View Problem Words" button: a coral pill with a target; 240 x 46.')

def rate(n, y, text, icon_left, icon_right, comment, letter_scale=1):
    letters = tp(text, 19)
    placed = "translate(0 7)" + ("" if letter_scale == 1 else f" scale({letter_scale})")
    extra = f'''
    <path transform="{placed}" fill="#1B3C8C" d="{letters}"/>'''
    pill(f'RateThisApp{n}_button_art',170,y,'HomeSun','#E08A00',icon_left+icon_right,'',comment,extra)
star=lambda x,s=1,c='#FFFFFF': f'<use xlink:href="#HomeStar" transform="translate({x} 0) scale({s})" fill="{c}" stroke="#E08A00" stroke-width="1.5"/>'
heart=lambda x, s=1: f'<path transform="translate({x} 1){"" if s == 1 else f" scale({s})"}" d="M0 8 C-14 -2 -10 -13 -3 -11 C-1 -10.5 0 -9 0 -7.5 C0 -9 1 -10.5 3 -11 C10 -13 14 -2 0 8 Z" fill="#FF5A5F" stroke="#FFFFFF" stroke-width="2"/>'
rate(1,700,'Rate Pellorin', star(-96,1.2)+star(-78,0.8), star(78,0.8)+star(96,1.2),
     'Rate button, look 1: a sunny pill with stars and its words drawn in; 240 x 46; no label.')
# Its words are the longest: a little smaller, the hearts smaller and further out, clear of them.
rate(2,770,'Do you like Pellorin?', heart(-104, 0.85), heart(104, 0.85),
     'Rate button, look 2: hearts.', 0.94)
rate(3,840,'Give us 5 stars!', star(-100,1.1)+star(-84,0.7), star(84,0.7)+star(100,1.1),
     'Rate button, look 3: stars.')

# ---------- settings ----------
W('''
  <!-- The options button: a round blue button with a white gear; 40 x 40. -->
  <g id="Settings_button_art" transform="translate(330 560)">
    <circle id="Settings_button_art.origin" cx="0" cy="0" r="1"/>
    <circle cx="1" cy="2.5" r="20" fill="#12306E" opacity="0.16"/>
    <g id="Settings_button_art.normal">
      <circle cx="0" cy="0" r="19" fill="url(#HomeBlue)" stroke="#1D56C8" stroke-width="3"/>
    </g>
    <g id="Settings_button_art.pressed">
      <circle cx="0" cy="0" r="19" fill="url(#HomeBluePressed)" stroke="#1D56C8" stroke-width="3"/>
    </g>
    <g fill="#FFFFFF">
      <rect x="-3.2" y="-13" width="6.4" height="26" rx="2"/>
      <rect x="-3.2" y="-13" width="6.4" height="26" rx="2" transform="rotate(45)"/>
      <rect x="-3.2" y="-13" width="6.4" height="26" rx="2" transform="rotate(90)"/>
      <rect x="-3.2" y="-13" width="6.4" height="26" rx="2" transform="rotate(135)"/>
      <circle cx="0" cy="0" r="9.5"/>
    </g>
    <circle cx="0" cy="0" r="4" fill="#1D7FE8"/>
  </g>
''')

# ---------- manage custom words ----------
mic='''<circle cx="-82" cy="0" r="15" fill="#FFFFFF"/>
    <rect x="-86" y="-10" width="8" height="13" rx="4" fill="#B36BFF"/>
    <path d="M-89.5 -1 C-89.5 7 -74.5 7 -74.5 -1" fill="none" stroke="#1B3C8C" stroke-width="2.2" stroke-linecap="round"/>
    <path d="M-82 6 L-82 10 M-86 10.5 L-78 10.5" stroke="#1B3C8C" stroke-width="2.2" stroke-linecap="round"/>'''
W(f'''
  <!-- "Manage Custom Words": a lilac pill with a microphone, for the grown-up
       who records the custom words; 208 x 44. -->
  <g id="OpenCustomWordsScreen_button_art" transform="translate(330 640)">
    <circle id="OpenCustomWordsScreen_button_art.origin" cx="0" cy="0" r="1"/>
    <rect x="-103" y="-19" width="208" height="44" rx="22" fill="#12306E" opacity="0.16"/>
    <g id="OpenCustomWordsScreen_button_art.normal">
      <rect x="-104" y="-22" width="208" height="44" rx="22" fill="url(#HomePurple)" stroke="#6E2FC4" stroke-width="3"/>
      <rect x="-86" y="-18" width="172" height="12" rx="6" fill="#FFFFFF" opacity="0.3"/>
    </g>
    <g id="OpenCustomWordsScreen_button_art.pressed">
      <rect x="-104" y="-22" width="208" height="44" rx="22" fill="url(#HomePurplePressed)" stroke="#6E2FC4" stroke-width="3"/>
      <rect x="-86" y="-18" width="172" height="12" rx="6" fill="#FFFFFF" opacity="0.45"/>
    </g>
    {mic}
    {label_field('OpenCustomWordsScreen_button_art',-64,162,15,'#FFFFFF',24)}
  </g>
''')

# ---------- one-line button family (3_art) ----------
def big(name, x, y, grad, rim, textcolor, icon, x0, w, comment):
    W(f'''
  <!-- {comment} -->
  <g id="{name}" transform="translate({x} {y})">
    <circle id="{name}.origin" cx="0" cy="0" r="1"/>
    <rect x="-119" y="-24" width="240" height="56" rx="28" fill="#12306E" opacity="0.16"/>
    <rect x="-120" y="-27" width="240" height="56" rx="28" fill="#12306E" opacity="0.12"/>
    <g id="{name}.normal">
      <rect x="-120" y="-28" width="240" height="56" rx="28" fill="url(#{grad})" stroke="{rim}" stroke-width="3.5"/>
      <rect x="-98" y="-23" width="196" height="15" rx="7.5" fill="#FFFFFF" opacity="0.35"/>
    </g>
    <g id="{name}.pressed">
      <rect x="-120" y="-28" width="240" height="56" rx="28" fill="url(#{grad}Pressed)" stroke="{rim}" stroke-width="3.5"/>
      <rect x="-98" y="-23" width="196" height="15" rx="7.5" fill="#FFFFFF" opacity="0.5"/>
    </g>
    {icon}
    {label_field(name,x0,w,19,textcolor,28)}
  </g>
''')
sheet[0] = welcome_out
big('BasicButtonOneLine3_art',170,930,'HomeSun','#E08A00','#1B3C8C','',-108,216,
    'The big one-line button (CONTINUE, the options): a sunny pill with a navy label; 240 x 56.')
envelope='''<circle cx="-92" cy="0" r="18" fill="#FFFFFF"/>
    <rect x="-103" y="-8" width="22" height="16" rx="3" fill="#FF6FB5"/>
    <path d="M-102 -6 L-92 2 L-82 -6" fill="none" stroke="#FFFFFF" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/>'''
sheet[0] = out
big('Feedback_button3_art',170,1010,'HomePink','#C22A7A','#FFFFFF',envelope,-70,176,
    '"Contact us": a pink pill with an envelope; 240 x 56.')
paper='''<circle cx="-92" cy="0" r="18" fill="#FFFFFF"/>
    <rect x="-101" y="-10" width="18" height="20" rx="2.5" fill="#2CCB8F"/>
    <path d="M-98 -5 L-86 -5 M-98 0 L-86 0 M-98 5 L-90 5" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round"/>
    <use xlink:href="#HomeStar" transform="translate(-81 -9) scale(0.5)" fill="#FFD23F" stroke="#E08A00" stroke-width="1.5"/>'''
big('Newsletter_button3_art',170,1090,'HomeTeal','#0E8A62','#FFFFFF',paper,-70,176,
    '"Free Newsletter": a green pill with a little news sheet; 240 x 56.')

W('''
  <!-- The options dialog's OK: a blue pill like the message box's; 110 x 48. -->
  <g id="OptionsDialogGeneric_button_art" transform="translate(330 930)">
    <circle id="OptionsDialogGeneric_button_art.origin" cx="0" cy="0" r="1"/>
    <rect x="-56" y="-20" width="112" height="48" rx="24" fill="#12306E" opacity="0.14"/>
    <rect x="-55" y="-22" width="110" height="48" rx="24" fill="#12306E" opacity="0.14"/>
    <g id="OptionsDialogGeneric_button_art.normal">
      <rect x="-55" y="-24" width="110" height="48" rx="24" fill="url(#HomeBlue)" stroke="#1D56C8" stroke-width="3"/>
      <rect x="-44" y="-19" width="88" height="16" rx="8" fill="#FFFFFF" opacity="0.35"/>
    </g>
    <g id="OptionsDialogGeneric_button_art.pressed">
      <rect x="-55" y="-24" width="110" height="48" rx="24" fill="url(#HomeBluePressed)" stroke="#1D56C8" stroke-width="3"/>
      <rect x="-44" y="-19" width="88" height="16" rx="8" fill="#FFFFFF" opacity="0.5"/>
    </g>
    <rect id="OptionsDialogGeneric_button_art.m_text" x="-50" y="-14" width="100" height="29"
          font-family="Arial Rounded MT Bold" font-size="20" font-weight="bold" color="#FFFFFF"
          text-anchor="middle"
          style="fill:none;stroke:#FF00FF;stroke-dasharray:4 3"/>
  </g>
''')

# ---------- options dialog ----------
W('''
  <!-- The options dialog: a white card with a thick blue rim, the title on a
       blue ribbon, the game options on a pale blue tray and the two links on a
       pale yellow tray. 280 x 476; its origin is where the OK button stands,
       near the bottom. -->
  <g id="OptionsDialog_bkg" transform="translate(660 700)">
    <circle id="OptionsDialog_bkg.origin" cx="0" cy="0" r="1"/>
    <rect x="-138" y="-405" width="280" height="474" rx="30" fill="#12306E" opacity="0.10"/>
    <rect x="-139" y="-407" width="280" height="474" rx="30" fill="#12306E" opacity="0.12"/>
    <rect x="-140" y="-411" width="280" height="476" rx="30" fill="url(#OptionsCard)" stroke="#4A85FF" stroke-width="6"/>
    <rect x="-131" y="-402" width="262" height="458" rx="22" fill="none" stroke="#9CBCFF" stroke-width="2" opacity="0.8"/>
    <rect x="-96" y="-400" width="192" height="40" rx="20" fill="#4A85FF"/>
    <rect x="-84" y="-396" width="168" height="11" rx="5.5" fill="#FFFFFF" opacity="0.3"/>
    <use xlink:href="#HomeStar" transform="translate(-114 -380) scale(0.8)" fill="#FFD23F"/>
    <use xlink:href="#HomeStar" transform="translate(114 -380) scale(0.8)" fill="#FF6FB5"/>
    <rect x="-124" y="-352" width="248" height="206" rx="18" fill="#DDEBFF"/>
    <rect x="-124" y="-138" width="248" height="112" rx="18" fill="#FFF4CC"/>
    <use xlink:href="#HomeStar" transform="translate(-22 46) scale(0.6)" fill="#3DDC84"/>
    <use xlink:href="#HomeStar" transform="translate(0 44) scale(0.75)" fill="#FFD23F"/>
    <use xlink:href="#HomeStar" transform="translate(22 46) scale(0.6)" fill="#FF6FB5"/>
    <rect id="OptionsDialog_bkg.m_mainTextField" x="-90" y="-395" width="180" height="32"
          font-family="Arial Rounded MT Bold" font-size="22" font-weight="bold" color="#FFFFFF"
          text-anchor="middle"
          style="fill:none;stroke:#FF00FF;stroke-dasharray:4 3"/>
    <rect id="OptionsDialog_bkg.m_settingsArea" x="-120" y="-352" width="240" height="206"
          style="fill:none;stroke:#FF00FF;stroke-dasharray:4 3"/>
    <rect id="OptionsDialog_bkg.m_connectionsArea" x="-120" y="-138" width="240" height="112"
          style="fill:none;stroke:#FF00FF;stroke-dasharray:4 3"/>
  </g>
''')

# ---------- welcome message ----------
sheet[0] = welcome_out
welcome = tp('Welcome!', 46, SP)
welcome_navy = tp('Welcome!', 46, SP, 12)
welcome_white = tp('Welcome!', 46, SP, 6)
# The sentences are worded fields of the art (data-text), drawn in the rounded
# face: outlined, they would make the sheet eight times larger and slower to
# draw on the first frame.
def wording(name, baseline, size, color, text):
    top = baseline - size - 2  # the field's 2-unit gutter, then one em of ascent
    return (f'<rect id="WelcomeMessage_Pellorin.{name}" x="-136" y="{top:g}" width="270" height="{size * 1.45:g}"\n'
            f'          font-family="Arial Rounded MT Bold" font-size="{size}" font-weight="bold" color="{color}"\n'
            f'          text-anchor="middle" data-text="{text}"\n'
            f'          style="fill:none;stroke:#FF00FF;stroke-dasharray:4 3"/>')
W(f'''
  <!-- The welcome message: a white card with a sunny rim, "Welcome!" in
       chunky letters, a happy open book, and short lines for the child and
       for the grown-up (worded fields: the screen shows every field of it). 288 x 300; its origin is the middle of its top edge. -->
  <g id="WelcomeMessage_Pellorin" transform="translate(660 780)">
    <circle id="WelcomeMessage_Pellorin.origin" cx="0" cy="0" r="1"/>
    <rect x="-141" y="6" width="288" height="294" rx="32" fill="#12306E" opacity="0.14"/>
    <rect x="-142" y="4" width="288" height="294" rx="32" fill="#12306E" opacity="0.12"/>
    <rect x="-144" y="0" width="288" height="294" rx="32" fill="url(#HomeCard)" stroke="#FFD23F" stroke-width="7"/>
    <rect x="-134" y="10" width="266" height="274" rx="24" fill="none" stroke="#FFE99A" stroke-width="2"/>
    <g transform="translate(-1 66)">
      <path fill="#12306E" opacity="0.22" transform="translate(0 4)" d="{welcome_navy}"/>
      <path fill="#1B3C8C" d="{welcome_navy}"/>
      <path fill="#FFFFFF" d="{welcome_white}"/>
      <path fill="#FF8A3D" d="{welcome}"/>
    </g>
    <use xlink:href="#HomeStar" transform="translate(-118 28) scale(0.9)" fill="#FF6FB5"/>
    <use xlink:href="#HomeStar" transform="translate(116 30) scale(1.1)" fill="#00AAFF"/>
    <use xlink:href="#HomeStar" transform="translate(-104 96) scale(0.6)" fill="#3DDC84"/>
    <use xlink:href="#HomeStar" transform="translate(106 98) scale(0.6)" fill="#B36BFF"/>
    <!-- a happy open book -->
    <g transform="translate(-1 118)">
      <path d="M0 4 C-14 -4 -34 -6 -48 -2 L-48 30 C-34 26 -14 28 0 36 Z" fill="#12306E" opacity="0.15" transform="translate(1.5 3)"/>
      <path d="M0 4 C14 -4 34 -6 48 -2 L48 30 C34 26 14 28 0 36 Z" fill="#12306E" opacity="0.15" transform="translate(1.5 3)"/>
      <path d="M0 4 C-14 -4 -34 -6 -48 -2 L-48 30 C-34 26 -14 28 0 36 Z" fill="#FFFFFF" stroke="#4A85FF" stroke-width="3.5" stroke-linejoin="round"/>
      <path d="M0 4 C14 -4 34 -6 48 -2 L48 30 C34 26 14 28 0 36 Z" fill="#FFFFFF" stroke="#4A85FF" stroke-width="3.5" stroke-linejoin="round"/>
      <path d="M-40 6 C-30 4 -18 5 -8 9 M-40 14 C-30 12 -18 13 -8 17" fill="none" stroke="#9CBCFF" stroke-width="2.5" stroke-linecap="round"/>
      <path d="M8 9 C18 5 30 4 40 6 M8 17 C18 13 30 12 40 14" fill="none" stroke="#9CBCFF" stroke-width="2.5" stroke-linecap="round"/>
      <circle cx="-22" cy="24" r="2.6" fill="#1B3C8C"/>
      <circle cx="22" cy="24" r="2.6" fill="#1B3C8C"/>
      <path d="M-8 27 Q0 34 8 27" fill="none" stroke="#1B3C8C" stroke-width="2.5" stroke-linecap="round"/>
      <circle cx="-30" cy="28" r="3.5" fill="#FF9F6B" opacity="0.6"/>
      <circle cx="30" cy="28" r="3.5" fill="#FF9F6B" opacity="0.6"/>
      <path d="M-14 -8 L-22 -16 M0 -11 L0 -23 M14 -8 L22 -16" fill="none" stroke="#FFC531" stroke-width="3.5" stroke-linecap="round"/>
    </g>
    {wording('m_greeting', 186, 19, '#FF5A5F', 'Hello, little reader!')}
    {wording('m_howToPlay1', 214, 16, '#1B3C8C', 'Listen to a word,')}
    {wording('m_howToPlay2', 236, 16, '#1B3C8C', 'then tap the word you hear.')}
    <rect x="-118" y="248" width="234" height="36" rx="14" fill="#EEF5FF"/>
    {wording('m_forGrownUps1', 263, 12, '#4A6FB5', 'For grown-ups: record your own')}
    {wording('m_forGrownUps2', 278, 12, '#4A6FB5', 'words in Manage Custom Words.')}
  </g>
''')
out.append('</svg>\n')
welcome_out.append('</svg>\n')
open(os.path.join(ROOT, 'assets/art/home.svg'), 'w').write(''.join(out))
# The welcome screen is the first screen of a new user: its art has a sheet of
# its own, so that the first frame parses only what it shows.
svg_start = HEADER.index('<svg ')
welcome_header = ('<?xml version="1.0" encoding="UTF-8"?>\n'
    '<!-- Welcome art, drawn for the 320 x 480 design screen: the welcome message\n'
    '     with its words drawn in, and the big one-line button (CONTINUE; the\n'
    '     options dialog uses it too). The first screen of a new user, kept on a\n'
    '     sheet of its own so that the first frame parses only this. Conventions\n'
    '     as in home.svg; made by tools/art/make_home_art.py. -->\n') + HEADER[svg_start:]
open(os.path.join(ROOT, 'assets/art/welcome.svg'), 'w').write(welcome_header + ''.join(welcome_out))

