"""The listening panel: how a word is really heard.

Each condition is a named, reproducible transformation of a word's file into
what a listener (here: the recognisers) receives, in this order:

  1. playback level: the file as shipped (-18 LUFS) is played `level_db`
     louder or softer (the room's noise stays where it is);
  2. small loudspeaker: a band-pass of `band` Hz (a tablet's speaker gives
     next to nothing below ~300 Hz or above ~5 kHz);
  3. room: sox's reverberator (`room`: reverberance %, HF damping %, room
     scale %), dry sound plus echo;
  4. background noise of `noise` kind (white, pink, brown, or babble made of
     several other talkers) at `noise_db` dBFS RMS, its own seed.

The noise is generated here from a seeded random source (babble from a
fixed seeded mix of other voices), and sox runs in repeatable mode, so every
condition gives the same samples on every run and machine.

TUNING conditions may be used to choose and tune; HELDOUT conditions were
fixed before any tuning and are only ever reported.
"""

import math
import os
import random
import subprocess
import tempfile

import voicelib as V

RATE = 16000           # what the recognisers take
LEAD_S = 0.3           # silence (noise) before the word
TAIL_S = 0.5           # after it: room for the echo to die away

SPEAKER = (300, 5000)  # a tablet's small loudspeaker
ROOM = (50, 50, 80)    # a furnished room: reverberance, HF damping, scale
LOW = -10.0            # a lower playback level, dB


def _c(noise, noise_db, seed, level_db=0.0, band=None, room=None):
    return {"noise": noise, "noise_db": noise_db, "seed": seed,
            "level_db": level_db, "band": band, "room": room}


# Chosen and tuned against.
TUNING = {
    "quiet pink -60": _c("pink", -60, 11),
    "busy pink -45": _c("pink", -45, 12),
    "busy brown -38": _c("brown", -38, 13),
    "babble -45": _c("babble", -45, 14),
    "speaker, pink -55": _c("pink", -55, 15, band=SPEAKER),
    "room, pink -55": _c("pink", -55, 16, room=ROOM),
    "speaker+room, babble -48, low": _c("babble", -48, 17, LOW, SPEAKER, ROOM),
    "speaker+room, brown -40": _c("brown", -40, 18, band=SPEAKER, room=ROOM),
}

# Held out: fixed before tuning, never used to choose or tune, only reported.
# Other seeds, other levels and other combinations than the tuning ones.
HELDOUT = {
    "H quiet white -60": _c("white", -60, 101),
    "H babble -38": _c("babble", -38, 102),
    "H brown -35, low": _c("brown", -35, 103, LOW),
    "H speaker+room, pink -50": _c("pink", -50, 104, band=SPEAKER, room=ROOM),
    "H speaker+room, babble -42": _c("babble", -42, 105, band=SPEAKER, room=ROOM),
    "H speaker, babble -50, low": _c("babble", -50, 106, LOW, SPEAKER),
}

ALL = dict(TUNING, **HELDOUT)


# ------------------------------------------------------------------ noises

def white(n, rnd):
    return [rnd.gauss(0.0, 1.0) for _ in range(n)]


def pink(n, rnd):
    """-3 dB/octave: Paul Kellet's economy filter over white noise."""
    b0 = b1 = b2 = 0.0
    out = [0.0] * n
    for i in range(n):
        w = rnd.gauss(0.0, 1.0)
        b0 = 0.99765 * b0 + w * 0.0990460
        b1 = 0.96300 * b1 + w * 0.2965164
        b2 = 0.57000 * b2 + w * 1.0526913
        out[i] = b0 + b1 + b2 + w * 0.1848
    return out


def brown(n, rnd):
    """-6 dB/octave: leaky integral of white noise (leak keeps it centred)."""
    y = 0.0
    out = [0.0] * n
    for i in range(n):
        y = 0.995 * y + rnd.gauss(0.0, 1.0)
        out[i] = y
    return out


# Talkers of the babble: voices that are not the shipped one, each reading
# its own stretch of the text below, mixed with a seeded offset.
BABBLE_TALKERS = [
    ("espeak", "en-us+m1"), ("espeak", "en-us+f4"), ("espeak", "en-gb+m3"),
    ("espeak", "en-us+f1"), ("flite", "kal16"), ("flite", "awb"),
]
BABBLE_TEXT = (
    "We went down to the river after lunch and the water was cold. "
    "My sister has a new bike with a bell that rings when she turns. "
    "Please put the crayons back in the box before the bus comes. "
    "Grandma made soup with carrots and beans for everybody tonight. "
    "The dog ran across the garden and jumped over the little fence. "
    "Can you help me find my shoes, I think they are under the bed. "
    "Tomorrow is sports day and we are going to race in the field. "
    "The teacher read a story about a bear who lived in a cave. "
    "There are seven apples in the basket and three are green. "
    "When it rains we stay inside and build towers out of blocks. "
    "He dropped his cup and the juice went all over the table. "
    "Look at the clouds, one of them looks like a big rabbit. ")
BABBLE_S = 24.0


_tracks = {}


def _babble_track(seed):
    """A long babble recording at RATE (cached in the work folder)."""
    if seed not in _tracks:
        _tracks[seed] = _make_babble(seed)
    return _tracks[seed]


def prepare(cond):
    """Builds what a condition needs once (before rendering in parallel)."""
    if cond["noise"] == "babble":
        noise("babble", 10, cond["seed"])


def _make_babble(seed):
    path = os.path.join(V.WORK_DIR, "panel", "babble%d.wav" % seed)
    if os.path.exists(path):
        return V.read_wav(path)[0]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    rnd = random.Random(seed)
    n = int(BABBLE_S * RATE)
    mix = [0.0] * n
    sentences = [s.strip() + "." for s in BABBLE_TEXT.split(".") if s.strip()]
    with tempfile.TemporaryDirectory() as td:
        for k, (eng, voice) in enumerate(BABBLE_TALKERS):
            order = sentences[:]
            rnd.shuffle(order)
            text = " ".join(order)
            raw = os.path.join(td, "t%d.wav" % k)
            if eng == "espeak":
                V.run(["espeak-ng", "-v", voice, "-s", "165", "-w", raw, "--stdin"],
                      input=text.encode())
            else:
                V.run(["flite", "-voice", voice, "-t", text, "-o", raw])
            res = os.path.join(td, "r%d.wav" % k)
            V.run(["sox", raw, "-r", str(RATE), "-c", "1", "-b", "16", res,
                   "rate", "-v", str(RATE), "silence", "-l", "1", "0.05", "1%",
                   "-1", "0.2", "1%", "norm", "-3"])
            s, _ = V.read_wav(res)
            rms = math.sqrt(sum(v * v for v in s) / len(s))
            off = rnd.randrange(len(s))
            for i in range(n):
                mix[i] += s[(off + i) % len(s)] / rms
    tmp = path + ".%d.tmp" % os.getpid()
    V.write_wav(tmp, [v / 8.0 for v in mix], RATE)
    os.replace(tmp, path)
    return V.read_wav(path)[0]


def noise(kind, n, seed):
    """n samples of noise of that kind, scaled to 0 dBFS RMS."""
    rnd = random.Random(seed)
    if kind == "babble":
        # the held-out conditions (seeds >= 100) hear another mix of talkers
        track = _babble_track(2000 if seed >= 100 else 1000)
        off = rnd.randrange(len(track) - n) if len(track) > n else 0
        x = [track[(off + i) % len(track)] for i in range(n)]
    else:
        x = {"white": white, "pink": pink, "brown": brown}[kind](n, rnd)
    m = sum(x) / n
    x = [v - m for v in x]
    rms = math.sqrt(sum(v * v for v in x) / n) or 1.0
    return [v / rms for v in x]


def rms_db(samples):
    e = sum(v * v for v in samples) / max(1, len(samples))
    return 10 * math.log10(e) if e > 1e-20 else -200.0


# -------------------------------------------------------------- rendering

def render(cond, src, dst):
    """Writes what a listener hears of `src` under `cond` to `dst` (16 kHz)."""
    with tempfile.TemporaryDirectory() as td:
        tmp = os.path.join(td, "w.wav")
        fx = ["rate", "-v", str(RATE), "gain", "%g" % cond["level_db"]]
        if cond.get("band"):
            lo, hi = cond["band"]
            fx += ["sinc", "%d-%d" % (lo, hi)]
        fx += ["pad", str(LEAD_S), str(TAIL_S)]
        if cond.get("room"):
            fx += ["reverb"] + [str(v) for v in cond["room"]]
        V.run(["sox", src, "-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point",
               tmp] + fx)
        s = _read_float(tmp)
    amp = 10 ** (cond["noise_db"] / 20)
    nz = noise(cond["noise"], len(s), cond["seed"])
    V.write_wav(dst, [max(-1.0, min(1.0, v + amp * z)) for v, z in zip(s, nz)], RATE)


def _read_float(path):
    """Samples of a 32-bit float mono WAV (sox's output above)."""
    out = subprocess.run(["sox", path, "-t", "f32", "-"], check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    import array
    a = array.array("f")
    a.frombytes(out)
    return list(a)
