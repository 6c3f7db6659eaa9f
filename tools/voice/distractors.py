"""Sound-alike distractors for each word: real English words one phoneme
away (minimal pairs first, near phonemes first), e.g. pig for big, glue for
blue.  They make the recogniser's task harder than the closed word list, so a
voice that blurs a consonant or vowel loses points."""

import os

from voicelib import load_cmudict, dict_key, same_sound

WORDLIST = "/usr/share/dict/american-english"
PER_WORD = 4

# Phonemes that are easy to mix up; a substitution inside a group is a closer
# sound-alike than one across groups.
GROUPS = [
    {"B", "P"}, {"D", "T"}, {"G", "K"}, {"V", "F"}, {"DH", "TH"}, {"Z", "S"},
    {"ZH", "SH"}, {"JH", "CH"}, {"M", "N", "NG"}, {"L", "R", "W"}, {"Y", "IY"},
    {"IY", "IH", "EY"}, {"EH", "AE", "IH"}, {"AA", "AO", "AH"}, {"UW", "UH", "OW"},
    {"AY", "EY", "OY"}, {"AW", "AA", "OW"}, {"ER", "AH", "R"}, {"HH", "F"},
]
VOWELS = {"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER", "EY", "IH", "IY",
          "OW", "OY", "UH", "UW"}

# Real words, but not ones to print in a children's project's notes.
BLOCKED = {"whore", "hell", "damn", "dam", "crap", "piss", "shit", "slut", "tit",
           "teat", "butt", "ass", "arse", "bitch", "sex", "kill", "gook", "nigh", "homo",
           "fag", "cock", "dick", "puke", "poo", "pee", "turd", "wank", "hump"}

# Hand-picked pairs a child (and a recogniser) might really confuse.
CURATED = {
    "big": ["pig", "dig"], "blue": ["glue", "blew"], "red": ["bed"], "run": ["sun", "fun"],
    "three": ["tree", "free"], "find": ["fine"], "jump": ["dump"], "play": ["pay", "clay"],
    "yes": ["mess"], "black": ["back", "block"], "white": ["wide"], "ten": ["tin", "pen"],
    "six": ["sick", "sits"], "five": ["fire"], "seven": ["heaven"], "hot": ["hat", "hut"],
    "cold": ["gold", "told"], "pull": ["pool", "full"], "sing": ["thing", "sink"],
    "fast": ["past", "last"], "cut": ["cat", "cot"], "fall": ["ball", "wall"],
    "green": ["grin", "grain"], "brown": ["crown", "brow"], "wash": ["watch"],
    "walk": ["work", "wok"], "ride": ["right", "hide"], "sit": ["set", "seat"],
    # no one-phoneme neighbour in the word list: two-edit sound-alikes
    "together": ["tether", "gather", "weather", "forever"],
}


def phon_cost(a, b):
    if a == b:
        return 0
    for g in GROUPS:
        if a in g and b in g:
            return 1
    if (a in VOWELS) == (b in VOWELS):
        return 2
    return 3


def neighbours(pron, index):
    """Words whose pronunciation is one phoneme edit from `pron`, with a cost
    (lower = closer sound-alike)."""
    out = {}
    n = len(pron)
    # substitutions
    for i in range(n):
        for cand in index.get(("S", i, pron[:i], pron[i + 1:]), ()):
            w, p = cand
            out[w] = min(out.get(w, 99), phon_cost(pron[i], p[i]))
    # deletions (candidate shorter by one) and insertions (longer by one)
    for i in range(n):
        for w in index.get(("F", pron[:i] + pron[i + 1:]), ()):
            out[w] = min(out.get(w, 99), 4)
    for i in range(n + 1):
        for w, _ in index.get(("I", i, pron[:i], pron[i:]), ()):
            out[w] = min(out.get(w, 99), 5)
    return out


def build(words, cmu=None):
    cmu = cmu or load_cmudict()
    real = set()
    if not os.path.exists(WORDLIST):
        # without it the decoys would be a short hand-made list and every
        # figure with decoys would silently mean something else
        raise SystemExit("the system word list %s is missing; install the asset tools: "
                         "PELLORIN_ASSET_TOOLS=1 scripts/setup (package wamerican)" % WORDLIST)
    with open(WORDLIST, encoding="utf-8", errors="replace") as f:
        for line in f:
            w = line.strip()
            if (w and len(w) > 1 and w.isalpha() and w.islower() and w in cmu
                    and w not in BLOCKED):
                real.add(w)
    index = {}
    for w in real:
        for p in cmu[w]:
            index.setdefault(("F", p), []).append(w)
            for i in range(len(p)):
                index.setdefault(("S", i, p[:i], p[i + 1:]), []).append((w, p))
                index.setdefault(("I", i, p[:i], p[i + 1:]), []).append((w, p))
    keys = [dict_key(w) for w in words]
    result = {}
    for w in keys:
        if w not in cmu:
            result[w] = []
            continue
        cands = {}
        for pron in cmu[w]:
            for c, cost in neighbours(pron, index).items():
                cands[c] = min(cands.get(c, 99), cost)
        pick = []
        for c in CURATED.get(w, []):
            if c in cmu and c not in pick:
                pick.append(c)
        ranked = sorted(cands.items(), key=lambda kv: (kv[1], abs(len(kv[0]) - len(w)), kv[0]))
        for c, _ in ranked:
            if len(pick) >= PER_WORD:
                break
            if c in pick or any(same_sound(c, t, cmu) for t in keys):
                continue
            pick.append(c)
        pick = [c for c in pick if not any(same_sound(c, t, cmu) for t in keys)]
        result[w] = pick[:max(PER_WORD, len(CURATED.get(w, [])))]
    return result


if __name__ == "__main__":
    from voicelib import load_words
    for w, ds in build(load_words()).items():
        print("%s: %s" % (w, " ".join(ds)))
