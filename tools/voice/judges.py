"""The two judges of a word sound.

- grammar judge: pocketsphinx restricted to a grammar of whole words (the
  list, or the list with sound-alike decoys); right when it returns the word
  or a homophone (voicelib.recognise).
- phone judge: pocketsphinx phone decoding (every phone is a "word", with the
  model's phone bigram; no word list at all), then the decoded phones are compared with the
  dictionary pronunciation of every candidate word by a weighted edit
  distance; right when the word (or a homophone) is strictly nearer than
  every other candidate.  It never sees a word grammar, so it fails in other
  ways than the grammar judge: a word it calls right has to sound like
  itself phone by phone, not merely like the closest of a list.
"""

import os
import re
import subprocess
from concurrent.futures import ThreadPoolExecutor

import voicelib as V
from distractors import GROUPS, VOWELS

PHONES = ["AA", "AE", "AH", "AO", "AW", "AY", "B", "CH", "D", "DH", "EH", "ER", "EY",
          "F", "G", "HH", "IH", "IY", "JH", "K", "L", "M", "N", "NG", "OW", "OY", "P",
          "R", "S", "SH", "T", "TH", "UH", "UW", "V", "W", "Y", "Z", "ZH"]


PHONE_LM = os.path.join(V.PS_MODEL, "en-us-phone.lm.bin")


def decode_phones(wav_files, workdir, jobs=None):
    """{wav: [phones]} by phone decoding of each 16 kHz file."""
    V.require("pocketsphinx_batch")
    os.makedirs(workdir, exist_ok=True)
    dic = os.path.join(workdir, "phones.dict")
    with open(dic, "w") as f:
        for p in PHONES:
            f.write("%s %s\n" % (p, p))
    files = [os.path.abspath(p) for p in wav_files]
    shares = [files[i::V.RECOGNISER_SHARES] for i in range(V.RECOGNISER_SHARES)]
    shares = [s for s in shares if s]
    procs = []
    for ci, chunk in enumerate(shares):
        ctl = os.path.join(workdir, "p%d.ctl" % ci)
        hyp = os.path.join(workdir, "p%d.hyp" % ci)
        with open(ctl, "w") as f:
            for p in chunk:
                f.write(os.path.splitext(p)[0] + "\n")
        if os.path.exists(hyp):
            os.unlink(hyp)
        cmd = ["pocketsphinx_batch", "-hmm", V.PS_HMM, "-dict", dic, "-lm", PHONE_LM,
               "-ctl", ctl, "-cepdir", "/", "-cepext", ".wav", "-adcin", "yes",
               "-adchdr", "44", "-samprate", "16000", "-hyp", hyp, "-logfn", "/dev/null"]
        procs.append((cmd, chunk, hyp))
    with ThreadPoolExecutor(max_workers=jobs or os.cpu_count() or 4) as ex:
        list(ex.map(lambda it: subprocess.run(it[0], stdout=subprocess.DEVNULL,
                                              stderr=subprocess.DEVNULL), procs))
    out = {}
    for _, chunk, hyp in procs:
        got = {}
        if os.path.exists(hyp):
            with open(hyp) as f:
                for line in f:
                    m = re.match(r"^(.*?)\s*\((\S+)\s+-?\d+\)\s*$", line)
                    if m:
                        got[m.group(2).lstrip("/")] = [
                            t for t in m.group(1).split() if t in PHONES]
        for p in chunk:
            out[p] = got.get(os.path.splitext(p)[0].lstrip("/"), [])
    return out


def _strip(pron):
    return tuple(re.sub(r"\d", "", p) for p in pron)


def sub_cost(a, b):
    if a == b:
        return 0.0
    for g in GROUPS:
        if a in g and b in g:
            return 0.5
    return 1.0 if (a in VOWELS) == (b in VOWELS) else 1.4


def distance(hyp, ref):
    """Weighted edit distance: near phones (distractors.GROUPS) cost half a
    substitution; inserting or dropping a phone costs 1."""
    n, m = len(hyp), len(ref)
    prev = [float(j) for j in range(m + 1)]
    for i in range(1, n + 1):
        cur = [float(i)] + [0.0] * m
        for j in range(1, m + 1):
            cur[j] = min(prev[j] + 1.0, cur[j - 1] + 1.0,
                         prev[j - 1] + sub_cost(hyp[i - 1], ref[j - 1]))
        prev = cur
    return prev[m]


def nearest(hyp, word, candidates, cmu):
    """(right, nearest other word): right when `word` (or a homophone) is
    strictly nearer to the decoded phones than every other candidate."""
    def d(w):
        return min(distance(hyp, _strip(p)) for p in cmu[w])
    mine = d(word)
    best_other, best_d = "", float("inf")
    for c in candidates:
        if c == word or V.same_sound(c, word, cmu):
            continue
        dc = d(c)
        if dc < best_d:
            best_other, best_d = c, dc
    return mine < best_d, best_other
