"""Voice configurations the measurement compares, and the takes that
make_word_sounds ships.  Each configuration is a dict understood by
voicelib.synth_all:

  engine     espeak | flite | festival | gnuspeech
  voice      engine voice name
  stretch    duration factor (>1 slower); rate, pitch for espeak
  carrier    sentence with WORD in it; the word is cut out of it using the
             engine's own phone timings (word_index: its place in the sentence)
  cut_tail   seconds kept after the word's last phone (a stop's release)
  cut_fade   fade-out length at the cut
  tempo      pitch-preserving slow-down applied afterwards (sox tempo)
  post       shaping in the finishing chain (voicelib.finish): highpass,
             presence_db, compand, onset_db
"""

ENGINES = {
    # eSpeak NG formant voices
    "espeak en-us": {"engine": "espeak", "voice": "en-us"},
    "espeak en-us+f3": {"engine": "espeak", "voice": "en-us+f3"},
    "espeak en-us+m3": {"engine": "espeak", "voice": "en-us+m3"},
    "espeak en-us+f2": {"engine": "espeak", "voice": "en-us+f2"},
    "espeak en-gb": {"engine": "espeak", "voice": "en-gb"},
    # flite, every built-in voice
    "flite kal": {"engine": "flite", "voice": "kal"},
    "flite kal16": {"engine": "flite", "voice": "kal16"},
    "flite awb": {"engine": "flite", "voice": "awb"},
    "flite awb_time": {"engine": "flite", "voice": "awb_time"},
    "flite rms": {"engine": "flite", "voice": "rms"},
    "flite slt": {"engine": "flite", "voice": "slt"},
    # festival with each installed English voice package
    "festival kal_diphone": {"engine": "festival", "voice": "kal_diphone"},
    "festival ked_diphone": {"engine": "festival", "voice": "ked_diphone"},
    "festival slt_hts": {"engine": "festival", "voice": "cmu_us_slt_arctic_hts"},
    # npm: GnuSpeech articulatory synthesiser (voice data inside the package)
    "gnuspeech female": {"engine": "gnuspeech", "voice": "female"},
    "gnuspeech male": {"engine": "gnuspeech", "voice": "male"},
}

SLT = ENGINES["festival slt_hts"]


def carrier_cfg(base, carrier, **kw):
    """A config that speaks `carrier` (with WORD in it) and cuts the word out."""
    cfg = dict(base)
    cfg.update({"carrier": carrier,
                "word_index": [t.startswith("WORD") for t in carrier.split()].index(True)})
    if carrier.rstrip(".!?").endswith("WORD"):
        cfg["cut_tail"] = 0.15   # sentence-final: keep the natural release
    if carrier.startswith("WORD"):
        cfg["cut_lead"] = 0.03   # only the opening pause before it: no risk
    cfg.update(kw)
    return cfg


# Tuning steps, in the order they were tried: {step title: {name: config}}.
STEPS = {}

STEPS["1. speaking rate (engine duration stretch), best plain voices"] = {
    "%s stretch %.2f" % (base, st): dict(ENGINES[base], stretch=st)
    for base in ("flite rms", "flite slt", "flite kal16", "flite awb",
                 "festival slt_hts", "festival kal_diphone")
    for st in (1.25, 1.5)}

STEPS["2. carrier sentence, word cut out by engine timing"] = {
    "%s carrier '%s'" % (base, c): carrier_cfg(ENGINES[base], c)
    for base in ("flite rms", "flite slt", "festival slt_hts", "festival kal_diphone")
    for c in ("Say WORD now.", "The word is WORD.", "Say WORD again.")}

STEPS["3. slt_hts: rate and carrier together"] = dict(
    [("slt_hts '%s' stretch %.1f" % (c, st), carrier_cfg(SLT, c, stretch=st))
     for c in ("Say WORD again.", "Now say WORD again.", "I said WORD again.", "Say WORD twice.")
     for st in (1.0, 1.2, 1.4)]
    + [("slt_hts stretch 0.9 (faster)", dict(SLT, stretch=1 / 1.1))])

STEPS["4. slt_hts: word last in the sentence, or before a comma"] = dict(
    [("slt_hts '%s' stretch 1.3" % c, carrier_cfg(SLT, c, stretch=1.3))
     for c in ("Say WORD.", "Now say WORD.", "I said WORD.", "The next word is WORD.")]
    + [("slt_hts '%s' stretch 1.3" % c, carrier_cfg(SLT, c, stretch=1.3, cut_tail=0.12))
       for c in ("I said WORD, again.", "Now say WORD, again.", "Say WORD, please.")]
    + [("slt_hts plain stretch 1.3", dict(SLT, stretch=1.3))])

STEPS["5. slt_hts: keeping the word's release (cut tail / fade)"] = {
    "slt_hts '%s' stretch 1.3 tail %g fade %g" % (c, tail, fade):
        carrier_cfg(SLT, c, stretch=1.3, cut_tail=tail, cut_fade=fade)
    for c in ("I said WORD again.", "Now say WORD again.")
    for tail, fade in ((0.0, 0.005), (0.02, 0.02), (0.035, 0.03))}

STEPS["6. slt_hts: word first (natural onset, no sound before it)"] = {
    "slt_hts '%s' stretch 1.3" % c: carrier_cfg(SLT, c, stretch=1.3, cut_tail=0.02, cut_fade=0.02)
    for c in ("WORD again.", "Now, WORD again.", "WORD is the word.", "WORD and then again.",
              "WORD please.")}

STEPS["7. slt_hts 'WORD again.' / 'Now, WORD again.': rate and cut"] = dict(
    [("slt_hts '%s' stretch %.2f tail %g fade %g" % (c, st, tail, fade),
      carrier_cfg(SLT, c, stretch=st, cut_tail=tail, cut_fade=fade))
     for c in ("WORD again.", "Now, WORD again.")
     for st, tail, fade in ((1.15, 0.02, 0.02), (1.3, 0.0, 0.01), (1.3, 0.035, 0.03),
                            (1.45, 0.02, 0.02))]
    + [("slt_hts 'WORD again.' stretch %.1f" % st,
        carrier_cfg(SLT, "WORD again.", stretch=st, cut_tail=0.0, cut_fade=0.01))
       for st in (1.6, 1.8, 2.0, 2.2)]
    + [("slt_hts 'WORD again.' stretch 1.3 then tempo %g" % t,
        carrier_cfg(SLT, "WORD again.", stretch=1.3, cut_tail=0.0, cut_fade=0.01, tempo=t))
       for t in (0.85, 0.75)]
    + [("slt_hts 'WORD again.' stretch 1.6 tail %g fade %g" % (tail, fade),
        carrier_cfg(SLT, "WORD again.", stretch=1.6, cut_tail=tail, cut_fade=fade))
       for tail, fade in ((0.015, 0.015), (0.025, 0.02))])

TUNING = {name: cfg for step in STEPS.values() for name, cfg in step.items()}

# What the earlier set shipped (festival slt_hts), kept for the tables.
SLT_TAKES = [
    ("slt_hts 'WORD again.' stretch 1.6",
     carrier_cfg(SLT, "WORD again.", stretch=1.6, cut_tail=0.015, cut_fade=0.015)),
    ("slt_hts 'WORD again.' stretch 1.3",
     carrier_cfg(SLT, "WORD again.", stretch=1.3, cut_tail=0.015, cut_fade=0.015)),
    ("slt_hts 'WORD again.' stretch 1.45",
     carrier_cfg(SLT, "WORD again.", stretch=1.45, cut_tail=0.015, cut_fade=0.015)),
    ("slt_hts 'WORD and then again.' stretch 1.45",
     carrier_cfg(SLT, "WORD and then again.", stretch=1.45, cut_tail=0.015, cut_fade=0.015)),
    ("slt_hts 'WORD is the word.' stretch 1.45",
     carrier_cfg(SLT, "WORD is the word.", stretch=1.45, cut_tail=0.015, cut_fade=0.015)),
]
STEPS["8. shipped takes, each alone"] = {"take: " + n: c for n, c in SLT_TAKES}
TUNING.update(STEPS["8. shipped takes, each alone"])

# Shaping for a noisy room and a small speaker (voicelib.finish, "post"):
# less bass (a small speaker cannot play it, and it takes loudness away from
# the consonants), a presence lift, gentle compression, a raised onset.
ROOM_POST = {"highpass": 150, "presence_db": 4, "compand": True, "onset_db": 3}
POSTS = {
    "presence": {"highpass": 150, "presence_db": 4},
    "compand": {"compand": True},
    "onset": {"onset_db": 4},
    "room": ROOM_POST,
    "strong": {"highpass": 250, "presence_db": 5, "compand": True, "onset_db": 4},
}
_BEST = SLT_TAKES[0][1]
STEPS["9. shaping for the room (tuning conditions only)"] = dict(
    [("slt_hts 'WORD again.' 1.6 + %s" % n, dict(_BEST, post=p)) for n, p in POSTS.items()]
    + [("slt_hts 'WORD again.' %.1f + room" % st, dict(_BEST, stretch=st, post=ROOM_POST))
       for st in (1.8, 2.0)]
    + [("flite rms + room", dict(ENGINES["flite rms"], post=ROOM_POST))]
    + [("flite rms + %s" % n, dict(ENGINES["flite rms"], post=POSTS[n]))
       for n in ("compand", "strong", "onset")]
    + [("flite rms stretch %.2f + room" % st, dict(ENGINES["flite rms"], stretch=st, post=ROOM_POST))
       for st in (1.15, 1.3)])
TUNING.update(STEPS["9. shaping for the room (tuning conditions only)"])

# What make_word_sounds ships: takes of one voice (flite rms, which the panel
# prefers over every other engine), in order of preference.
RMS = ENGINES["flite rms"]
COMPAND = {"compand": True}
SHIP_TAKES = [
    ("flite rms + compand", dict(RMS, post=COMPAND)),
    ("flite rms", dict(RMS)),
    ("flite rms stretch 1.15 + compand", dict(RMS, stretch=1.15, post=COMPAND)),
    ("flite rms + room", dict(RMS, post=ROOM_POST)),
    ("flite rms stretch 1.25 + compand", dict(RMS, stretch=1.25, post=COMPAND)),
]
