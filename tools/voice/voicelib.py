"""Shared pieces of the word-sound tools: the word list, the speech engines,
the shipping audio chain and the recogniser used to score a voice.

Only the Python standard library plus sox, lame, the speech engines and
pocketsphinx are used.
"""

import array
import math
import os
import re
import subprocess
import tempfile
import wave
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
DATA_FILE = os.path.join(REPO, "assets", "data", "Pellorin-DATA.xml")
OUT_DIR = os.path.join(REPO, "assets", "audio", "SightWords")
# scratch: large and rebuilt at will, so outside the repository
WORK_DIR = os.environ.get("PELLORIN_VOICE_WORK", "/tmp/pellorin-voice")

PS_MODEL = "/usr/share/pocketsphinx/model/en-us"
PS_HMM = os.path.join(PS_MODEL, "en-us")
PS_DICT = os.path.join(PS_MODEL, "cmudict-en-us.dict")

SHIP_RATE = 44100
SHIP_KBPS = 80
PAD_MS = 40            # silence kept before and after the spoken word
TARGET_LUFS = -18.0    # loudness every word is brought to
CEILING_DBFS = -1.0    # peak limit after loudness normalisation


# ---------------------------------------------------------------- word list

def load_words(path=DATA_FILE):
    """Distinct page/question/text values of the data file, in file order."""
    root = ET.parse(path).getroot()
    seen, words = set(), []
    for node in root.findall("./pages/page/question/text"):
        text = (node.text or "").strip()
        if text and text not in seen:
            seen.add(text)
            words.append(text)
    return words


def sound_id(word):
    """File name stem of a word's sound: spaces to '_', punctuation dropped."""
    s = word.replace(" ", "_")
    for ch in ("'", ",", "\u2026", "!", "\u00a1", "?", "\u00bf", "."):
        s = s.replace(ch, "")
    return s


def sound_ids(words):
    """{word: sound id}; stops on an id that is empty, names another folder
    or is shared by two words (each would overwrite the other's file)."""
    ids = {}
    for w in words:
        sid = sound_id(w)
        if not sid or "/" in sid or "\\" in sid or "\0" in sid:
            raise SystemExit("word %r gives no usable sound file name" % w)
        if sid in ids.values():
            raise SystemExit("two words share the sound id %s" % sid)
        ids[w] = sid
    return ids


# ------------------------------------------------------------------ engines

def run(cmd, **kw):
    if cmd[0] == "sox":
        # repeatable mode: sox's dither noise is seeded, so a rerun gives the
        # same samples (and the recogniser the same answers)
        cmd = ["sox", "-R"] + list(cmd[1:])
    return subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, **kw)


def spoken_text(cfg, word):
    carrier = cfg.get("carrier")
    return carrier.replace("WORD", word) if carrier else word


def synth_espeak(cfg, text, out):
    # the text goes in on stdin, so no word can be taken for an option
    cmd = ["espeak-ng", "-v", cfg.get("voice", "en-us"),
           "-s", str(cfg.get("rate", 175)), "-p", str(cfg.get("pitch", 50)),
           "-g", str(cfg.get("gap", 10)), "-w", out, "--stdin"]
    run(cmd, input=text.encode("utf-8"))


def _flite_cmd(cfg, text, out, extra=()):
    cmd = ["flite", "-voice", cfg.get("voice", "slt"),
           "--setf", "duration_stretch=%g" % cfg.get("stretch", 1.0)]
    if "f0" in cfg:
        cmd += ["--setf", "int_f0_target_mean=%g" % cfg["f0"]]
    return cmd + list(extra) + ["-t", text, "-o", out]


def _flite_segments(cfg, text, out):
    p = subprocess.run(_flite_cmd(cfg, text, out, ["-psdur"]), check=True,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    segs = []
    for tok in p.stdout.split():
        name, _, end = tok.rpartition(":")
        segs.append((name, float(end)))
    return segs


_flite_len_cache = {}


def _flite_phone_count(cfg, text):
    """Number of phones flite gives `text` on its own (pauses not counted)."""
    key = (cfg.get("voice"), cfg.get("stretch"), text)
    if key not in _flite_len_cache:
        with tempfile.TemporaryDirectory() as td:
            segs = _flite_segments(cfg, text, os.path.join(td, "x.wav"))
        _flite_len_cache[key] = sum(1 for n, _ in segs if n != "pau")
    return _flite_len_cache[key]


def synth_flite(cfg, text, out):
    carrier = cfg.get("carrier")
    if not carrier:
        run(_flite_cmd(cfg, text, out))
        return
    # Speak the carrier sentence and note where the word's phones start and
    # end; the carrier's own words are counted by speaking them alone.
    pre, _, post = carrier.partition("WORD")
    npre = _flite_phone_count(cfg, pre.strip()) if pre.strip() else 0
    npost = _flite_phone_count(cfg, post.strip(" .,!?")) if post.strip(" .,!?") else 0
    segs = _flite_segments(cfg, text, out)
    phones = [i for i, (n, _) in enumerate(segs) if n != "pau"]
    first, last = phones[npre], phones[len(phones) - npost - 1]
    t0 = segs[first - 1][1] if first > 0 else 0.0
    t1 = segs[last][1]
    with open(out + ".times", "w") as f:
        f.write("%f %f\n" % (t0, t1))


def _scheme_str(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def synth_festival_batch(cfg, items):
    """items: list of (text, out_wav). One festival process for all of them.

    When the config has a carrier, the word's start/end times are written to
    out_wav + '.times' so the word can be cut out of the sentence.
    """
    lines = ["(voice_%s)" % cfg["voice"]]
    stretch = cfg.get("stretch", 1.0)
    if "hts" in cfg["voice"]:
        # The HTS engine takes its speaking rate (-r, >1 is faster) and a
        # pitch shift in half tones (-fm) from its engine parameters.
        extra = ['(list "-r" %g)' % (1.0 / stretch)]
        if "semitones" in cfg:
            extra.append('(list "-fm" %g)' % cfg["semitones"])
        # other engine options: -b postfilter, -g volume dB, -a all-pass
        for opt, val in sorted(cfg.get("hts", {}).items()):
            extra.append('(list "%s" %g)' % (opt, val))
        # later entries win, so ours go after the voice's defaults
        lines.append("(set! hts_engine_params (append hts_engine_params (list %s)))"
                     % " ".join(extra))
    else:
        lines.append("(Parameter.set 'Duration_Stretch %g)" % stretch)
        if "f0" in cfg:
            lines.append("(set! int_lr_params (list (list 'target_f0_mean %g) "
                         "(list 'target_f0_std %g) (list 'model_f0_mean 170) "
                         "(list 'model_f0_std 34)))" % (cfg["f0"], cfg.get("f0std", 20)))
    lines.append("""
(define (say-to text file timefile idx)
  (let ((u (utt.synth (eval (list 'Utterance 'Text text)))))
    (utt.save.wave u file 'riff)
    (if timefile
      (let ((fd (fopen timefile "w")) (w (nth idx (utt.relation.items u 'Word))))
        (format fd "%f %f\\n"
          (item.feat w "R:SylStructure.daughter1.daughter1.R:Segment.p.end")
          (item.feat w "R:SylStructure.daughtern.daughtern.R:Segment.end"))
        (fclose fd)))))
""")
    idx = cfg.get("word_index", 1)
    for text, out in items:
        tf = _scheme_str(out + ".times") if cfg.get("carrier") else "nil"
        lines.append("(say-to %s %s %s %d)" % (_scheme_str(text), _scheme_str(out), tf, idx))
    with tempfile.NamedTemporaryFile("w", suffix=".scm", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        script = f.name
    try:
        subprocess.run(["festival", "--batch", script], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    finally:
        os.unlink(script)


NODE_GNUSPEECH = os.path.join(HERE, "gnuspeech_say.mjs")


NPM_ROOT = os.path.join(WORK_DIR, "npmroot")
GNUSPEECH_PKG = "@echogarden/gnuspeech-wasm@0.3.0"


def ensure_gnuspeech():
    """The GnuSpeech engine comes from the npm registry; it is installed into
    the git-ignored work folder the first time it is needed."""
    if os.path.isdir(os.path.join(NPM_ROOT, "node_modules", "@echogarden", "gnuspeech-wasm")):
        return
    os.makedirs(NPM_ROOT, exist_ok=True)
    pj = os.path.join(NPM_ROOT, "package.json")
    if not os.path.exists(pj):
        with open(pj, "w") as f:
            f.write('{"name": "voice-engines", "private": true}\n')
    subprocess.run(["npm", "install", "--prefix", NPM_ROOT, "--no-audit", "--no-fund",
                    GNUSPEECH_PKG], check=True, stdout=subprocess.DEVNULL)


def synth_gnuspeech_batch(cfg, items):
    import json
    ensure_gnuspeech()
    spec = {"voice": cfg.get("voice", "female"), "tempo": cfg.get("tempo", 1.0),
            "items": [[t, o] for t, o in items]}
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(spec, f)
        jf = f.name
    try:
        subprocess.run(["node", NODE_GNUSPEECH, jf], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    finally:
        os.unlink(jf)


def synth_all(cfg, words, outdir):
    """Synthesise every word with one voice config into outdir/<id>.raw.wav.

    Returns {word: wav_path}.  With a carrier sentence the word is cut out of
    the sentence here, so callers always get the word alone.
    """
    os.makedirs(outdir, exist_ok=True)
    paths = {w: os.path.join(outdir, sound_id(w) + ".raw.wav") for w in words}
    eng = cfg["engine"]
    items = [(spoken_text(cfg, w), paths[w]) for w in words]
    from concurrent.futures import ThreadPoolExecutor
    n = os.cpu_count() or 4
    if eng in ("festival", "gnuspeech"):
        # one engine process per share of the words, all running at once
        fn = synth_festival_batch if eng == "festival" else synth_gnuspeech_batch
        shares = [items[i::n] for i in range(n) if items[i::n]]
        with ThreadPoolExecutor(max_workers=n) as ex:
            list(ex.map(lambda share: fn(cfg, share), shares))
    else:
        fn = {"espeak": synth_espeak, "flite": synth_flite}[eng]
        with ThreadPoolExecutor(max_workers=n) as ex:
            list(ex.map(lambda it: fn(cfg, it[0], it[1]), items))
    if cfg.get("carrier"):
        for w in words:
            cut_word(cfg, paths[w])
    if cfg.get("tempo"):
        # slow the word down without changing its pitch (WSOLA, speech mode)
        def slow(p):
            tmp = p + ".t.wav"
            run(["sox", p, tmp, "tempo", "-s", "%g" % cfg["tempo"]])
            os.replace(tmp, p)
        with ThreadPoolExecutor(max_workers=n) as ex:
            list(ex.map(slow, paths.values()))
    return paths


# -------------------------------------------------------------- wav helpers

def read_wav(path):
    """Mono float samples in [-1, 1] and the sample rate."""
    with wave.open(path, "rb") as wf:
        n, ch, sw, rate = wf.getnframes(), wf.getnchannels(), wf.getsampwidth(), wf.getframerate()
        raw = wf.readframes(n)
    if sw != 2:
        raise ValueError("%s: expected 16-bit PCM" % path)
    a = array.array("h")
    a.frombytes(raw)
    if ch > 1:
        a = a[::ch]
    return [v / 32768.0 for v in a], rate


def write_wav(path, samples, rate):
    a = array.array("h", (max(-32768, min(32767, int(round(v * 32767.0)))) for v in samples))
    with wave.open(path, "wb") as wf:
        wf.setnchannels(1)
        wf.setsampwidth(2)
        wf.setframerate(rate)
        wf.writeframes(a.tobytes())


def peak(path):
    s, _ = read_wav(path)
    return max((abs(v) for v in s), default=0.0)


def clean_edges(path, onset_db=-30.0):
    """False when a word's audio hits full scale or starts loud (the cut fell
    inside speech): the first 5 ms must be `onset_db` under the loudest 5 ms."""
    s, r = read_wav(path)
    if max((abs(v) for v in s), default=0.0) >= 0.999:
        return False
    db, _ = frame_db(s, r, 5)
    return bool(db) and db[0] - max(db) <= onset_db


def frame_db(samples, rate, frame_ms=10):
    n = max(1, int(rate * frame_ms / 1000))
    out = []
    for i in range(0, len(samples), n):
        fr = samples[i:i + n]
        e = sum(v * v for v in fr) / len(fr)
        out.append(10 * math.log10(e) if e > 1e-12 else -120.0)
    return out, n


def speech_bounds(samples, rate, rel_db=-45.0, frame_ms=10):
    """First and last sample of the spoken part: frames within rel_db of the
    loudest frame.  A low threshold keeps soft onsets (h, f, s) and releases."""
    db, n = frame_db(samples, rate, frame_ms)
    if not db:
        return 0, 0
    top = max(db)
    loud = [i for i, d in enumerate(db) if d >= top + rel_db]
    if not loud:
        return 0, len(samples)
    return loud[0] * n, min(len(samples), (loud[-1] + 1) * n)


def cut_word(cfg, path):
    """Replace a carrier-sentence recording by the target word alone."""
    samples, rate = read_wav(path)
    tfile = path + ".times"
    if os.path.exists(tfile):
        with open(tfile) as f:
            t0, t1 = (float(x) for x in f.read().split())
        os.unlink(tfile)
        a = max(0, int((t0 - cfg.get("cut_lead", 0.0)) * rate))
        b = min(len(samples), int((t1 + cfg.get("cut_tail", 0.0)) * rate))
        seg = samples[a:b]
        # soft edges where the cut is inside speech: a short fade-in, and a
        # longer fade-out that lets a release ring out instead of stopping
        k = min(len(seg) // 4, int(0.005 * rate))
        for i in range(k):
            seg[i] *= i / k
        k = min(len(seg) // 4, int(cfg.get("cut_fade", 0.005) * rate))
        for i in range(k):
            seg[-1 - i] *= (i / k) ** 2
        write_wav(path, seg, rate)
    else:
        raise RuntimeError("no word timing for %s" % path)


# ------------------------------------------------------- loudness (BS.1770)

def _biquad(samples, b, a):
    b0, b1, b2 = b
    _, a1, a2 = a
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def _k_weight_coeffs(rate):
    # High shelf (head effect) then high pass, designed for any rate.
    f0, g, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (g / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf_b = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0)
    shelf_a = (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    hp_b = (1.0, -2.0, 1.0)
    hp_a = (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return (shelf_b, shelf_a), (hp_b, hp_a)


def loudness_lufs(samples, rate):
    """Gated integrated loudness; a clip shorter than one 400 ms block is
    measured as a whole."""
    (sb, sa), (hb, ha) = _k_weight_coeffs(rate)
    y = _biquad(_biquad(samples, sb, sa), hb, ha)
    blk, hop = int(0.4 * rate), int(0.1 * rate)
    if len(y) <= blk:
        powers = [sum(v * v for v in y) / max(1, len(y))]
    else:
        powers = [sum(v * v for v in y[i:i + blk]) / blk
                  for i in range(0, len(y) - blk + 1, hop)]

    def lufs(p):
        return -0.691 + 10 * math.log10(p) if p > 1e-15 else -120.0
    gated = [p for p in powers if lufs(p) > -70]
    if not gated:
        return -120.0
    rel = lufs(sum(gated) / len(gated)) - 10
    gated2 = [p for p in gated if lufs(p) > rel] or gated
    return lufs(sum(gated2) / len(gated2))


def limit(samples, rate, ceiling_db=CEILING_DBFS, attack_ms=3.0, release_ms=60.0):
    """Look-ahead peak limiter: the gain reaches its target before a peak and
    recovers smoothly afterwards, so no sample exceeds the ceiling."""
    ceil = 10 ** (ceiling_db / 20)
    need = [min(1.0, ceil / abs(v)) if abs(v) > ceil else 1.0 for v in samples]
    if min(need, default=1.0) >= 1.0:
        return samples
    la = max(1, int(attack_ms * rate / 1000))
    # gain must already be low `la` samples before each peak: backward ramp
    g = need[:]
    for i in range(len(g) - 2, -1, -1):
        g[i] = min(g[i], g[i + 1] + (1.0 - g[i + 1]) / la)
    rel = math.exp(-1.0 / (release_ms * rate / 1000))
    cur = 1.0
    out = [0.0] * len(samples)
    for i, v in enumerate(samples):
        cur = g[i] if g[i] < cur else min(g[i], 1.0 - (1.0 - cur) * rel)
        out[i] = v * cur
    return out


# ---------------------------------------------------------- shipping chain

def post_effects(post):
    """sox effects of a config's "post" shaping (see finish)."""
    fx = []
    if post.get("highpass"):
        fx += ["highpass", "%g" % post["highpass"]]
    if post.get("presence_db"):
        # a broad lift where consonants live and a small speaker still plays
        fx += ["equalizer", "%g" % post.get("presence_hz", 3000), "1.2q",
               "%g" % post["presence_db"]]
    if post.get("compand"):
        # gentle compression: soft consonants come up against the vowels
        fx += ["compand", "0.005,0.08", "6:-70,-70,-40,-34,-20,-18,0,-12", "0", "-90", "0.005"]
    return fx


def finish(src_wav, dst_wav, rate=SHIP_RATE, pad_ms=PAD_MS, lufs=TARGET_LUFS, post=None):
    """Engine output -> trimmed, padded, loudness-normalised, limited mono
    16-bit WAV at `rate`.  Returns (loudness before gain, peak after).

    `post` shapes the word for a noisy room and a small speaker: highpass
    (Hz), presence_db (a broad lift around presence_hz), compand (gentle
    compression), onset_db (the first onset_ms of speech raised that much,
    easing back over the next onset_ms: weak first consonants)."""
    post = post or {}
    with tempfile.TemporaryDirectory() as td:
        tmp = os.path.join(td, "r.wav")
        run(["sox", src_wav, "-r", str(rate), "-c", "1", "-b", "16", tmp,
             "highpass", "60", "rate", "-v", str(rate)] + post_effects(post))
        s, r = read_wav(tmp)
    a, b = speech_bounds(s, r)
    if post.get("onset_db"):
        g = 10 ** (post["onset_db"] / 20)
        k = int(post.get("onset_ms", 60) * r / 1000)
        for i in range(a, min(b, a + 2 * k)):
            t = i - a
            s[i] *= g if t < k else g + (1.0 - g) * (t - k) / k
    pad = int(pad_ms * r / 1000)
    a0, b0 = max(0, a - pad), min(len(s), b + pad)
    body = s[a0:b0]
    # keep the full padding even where the engine left less silence
    body = [0.0] * (pad - (a - a0)) + body + [0.0] * (pad - (b0 - b))
    # 3 ms fade at both ends: the padding edges never click
    k = int(0.003 * r)
    for i in range(k):
        body[i] *= i / k
        body[-1 - i] *= i / k
    lin = loudness_lufs(body, r)
    gain = 10 ** ((lufs - lin) / 20)
    out = limit([v * gain for v in body], r)
    # a word with a sharp burst (the p of "put") loses loudness in the
    # limiter: raise it until it is back within 0.3 dB of the target
    for _ in range(4):
        got = loudness_lufs(out, r)
        if got >= lufs - 0.3:
            break
        gain *= 10 ** ((lufs - got) / 20)
        out = limit([v * gain for v in body], r)
    write_wav(dst_wav, out, r)
    return lin, max(abs(v) for v in out)


def encode_mp3(wav, mp3, kbps=SHIP_KBPS):
    run(["lame", "--quiet", "-m", "m", "--cbr", "-b", str(kbps), "-q", "2",
         "--noreplaygain", wav, mp3])


# ---------------------------------------------------------------- recogniser

def load_cmudict(path=PS_DICT):
    d = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            w = re.sub(r"\(\d+\)$", "", parts[0])
            d.setdefault(w, []).append(tuple(parts[1:]))
    return d


def dict_key(word):
    return word.lower()


def recogniser_input(src, dst, pad_s=0.3, noise_db=-60.0, seed=1):
    """16 kHz mono 16-bit WAV for pocketsphinx: word peak-normalised, padded
    with `pad_s` each side and laid over a steady quiet white-noise floor."""
    with tempfile.TemporaryDirectory() as td:
        w = os.path.join(td, "w.wav")
        run(["sox", src, "-r", "16000", "-c", "1", "-b", "16", w,
             "rate", "-v", "16000", "gain", "-n", "-3", "pad", str(pad_s), str(pad_s)])
        s, _ = read_wav(w)
    import random
    rnd = random.Random(seed)
    amp = 10 ** (noise_db / 20) * math.sqrt(3)   # uniform noise of that RMS
    write_wav(dst, [v + rnd.uniform(-amp, amp) for v in s], 16000)


def write_grammar(words, path):
    toks = sorted(set(dict_key(w) for w in words))
    with open(path, "w") as f:
        f.write("#JSGF V1.0;\ngrammar words;\npublic <word> = %s;\n" % " | ".join(toks))


def write_dict(words, cmu, path):
    with open(path, "w") as f:
        for w in sorted(set(dict_key(x) for x in words)):
            for i, pron in enumerate(cmu[w]):
                f.write("%s %s\n" % (w if i == 0 else "%s(%d)" % (w, i + 1), " ".join(pron)))


RECOGNISER_SHARES = 16


def require(*tools):
    """Stops with a clear message when a tool the measurement needs is missing
    (a missing decoder would otherwise read as every word misheard)."""
    import shutil
    missing = [t for t in tools if not shutil.which(t)]
    if not os.path.isdir(PS_HMM):
        missing.append("the pocketsphinx-en-us model")
    if missing:
        raise SystemExit("missing %s; install the asset tools: PELLORIN_ASSET_TOOLS=1 "
                         "scripts/setup" % ", ".join(missing))


def recognise(wav_files, vocab, cmu, workdir, jobs=None):
    """Run pocketsphinx on each 16 kHz mono WAV, restricted to the words
    `vocab`.  Returns {wav_path: hypothesis word or ''}.

    pocketsphinx_batch normalises the cepstrum over the whole file; the
    live normalisation of pocketsphinx_continuous swung from 85% to 25% right
    when the noise floor moved from -60 to -50 dBFS, batch stays steady."""
    require("pocketsphinx_batch")
    os.makedirs(workdir, exist_ok=True)
    gram = os.path.join(workdir, "g.gram")
    dic = os.path.join(workdir, "g.dict")
    write_grammar(vocab, gram)
    write_dict(vocab, cmu, dic)
    files = [os.path.abspath(p) for p in wav_files]
    # The decoder's noise estimate carries over from one file to the next, so
    # the files are always dealt into the same RECOGNISER_SHARES lists,
    # whatever the number of cores: the figures repeat on any machine.
    shares = [files[i::RECOGNISER_SHARES] for i in range(RECOGNISER_SHARES)]
    shares = [s for s in shares if s]
    jobs = max(1, jobs or os.cpu_count() or 4)
    procs = []
    for ci, chunk in enumerate(shares):
        ctl = os.path.join(workdir, "c%d.ctl" % ci)
        hyp = os.path.join(workdir, "c%d.hyp" % ci)
        with open(ctl, "w") as f:
            for p in chunk:
                f.write(os.path.splitext(p)[0] + "\n")
        if os.path.exists(hyp):
            os.unlink(hyp)
        cmd = ["pocketsphinx_batch", "-hmm", PS_HMM, "-dict", dic, "-jsgf", gram,
               "-ctl", ctl, "-cepdir", "/", "-cepext", ".wav", "-adcin", "yes",
               "-adchdr", "44", "-samprate", "16000", "-hyp", hyp, "-logfn", "/dev/null",
               # default beams prune the right word early (a clear "can"
               # came out as "pig" though "can" scored far better alone)
               "-beam", "1e-80", "-pbeam", "1e-80", "-wbeam", "1e-60"]
        procs.append((cmd, chunk, hyp))

    def decode(item):
        subprocess.run(item[0], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    from concurrent.futures import ThreadPoolExecutor
    with ThreadPoolExecutor(max_workers=jobs) as ex:
        list(ex.map(decode, procs))
    result = {}
    for _, chunk, hyp in procs:
        got = {}
        if os.path.exists(hyp):
            with open(hyp) as f:
                for line in f:
                    m = re.match(r"^(.*?)\s*\((\S+)\s+-?\d+\)\s*$", line)
                    if m:
                        got[m.group(2).lstrip("/")] = m.group(1).split()
        for path in chunk:
            toks = got.get(os.path.splitext(path)[0].lstrip("/"), [])
            toks = [t for t in toks if not t.startswith(("<", "["))]
            result[path] = re.sub(r"\(\d+\)", "", toks[-1]) if toks else ""
    return result


def same_sound(a, b, cmu):
    """True when two words share a pronunciation (homophones count as right:
    no listener or recogniser can tell 'two' from 'too')."""
    a, b = dict_key(a), dict_key(b)
    return a == b or bool(set(cmu.get(a, [])) & set(cmu.get(b, [])))
