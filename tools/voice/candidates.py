"""Voice configurations the measurement compares.  Each is a dict understood
by voicelib.synth_all; the name is used in the results tables."""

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

SLT = {"engine": "festival", "voice": "cmu_us_slt_arctic_hts"}

# Tuning steps applied to the chosen engine; filled in as measurements show
# where it loses points.
TUNING = {}

CHOSEN = None

TUNING = {}
for base in ("flite rms", "flite slt", "flite kal16", "flite awb", "festival slt_hts", "festival kal_diphone"):
    for st in (1.25, 1.5):
        cfg = dict(ENGINES[base])
        cfg["stretch"] = st
        TUNING["%s stretch %.2f" % (base, st)] = cfg

CARRIERS = {"say-now": "Say WORD now.", "word-is": "The word is WORD.", "say-again": "Say WORD again."}
TUNING2 = {}
for base in ("flite rms", "flite slt", "festival slt_hts", "festival kal_diphone"):
    for cn, c in CARRIERS.items():
        cfg = dict(ENGINES[base])
        cfg["carrier"] = c
        cfg["word_index"] = [t.startswith("WORD") for t in c.split()].index(True)
        TUNING2["%s carrier %s" % (base, cn)] = cfg
TUNING.update(TUNING2)
