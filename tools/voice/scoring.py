"""Scoring of a set of word sounds with the recogniser, shared by measure
and make_word_sounds."""

import os
import time
from concurrent.futures import ProcessPoolExecutor

import voicelib as V


def _finish(args):
    src, dst = args
    return V.finish(src, dst)


# How a file is presented to the recogniser.  MEASURE is the reported
# condition.  SELECT (other paddings, noise levels and noise) are the ones
# make_word_sounds uses to pick between takes, so a take is not chosen by the
# very test that is reported, and a take must be heard right under several
# conditions to count as the clearer one.
MEASURE = {"pad_s": 0.3, "noise_db": -60.0, "seed": 1}
SELECT = [{"pad_s": 0.22, "noise_db": -56.0, "seed": 12345},
          {"pad_s": 0.4, "noise_db": -64.0, "seed": 777},
          {"pad_s": 0.3, "noise_db": -58.0, "seed": 4242}]
# Further conditions used by neither: `measure --holdout` reports the mean
# over them, to see how much of a gain is real and how much is the noise of
# one listening condition.
HOLDOUT = [{"pad_s": 0.3, "noise_db": -60.0, "seed": s} for s in (2, 3, 4)] + \
          [{"pad_s": 0.3, "noise_db": -65.0, "seed": s} for s in (5, 6)]


def _rec_input(args):
    src, dst, cond = args
    V.recogniser_input(src, dst, **cond)


def slug(name):
    return "".join(c if c.isalnum() else "_" for c in name)


def score(name, wavs, words, cmu, dis, workdir, cond=None):
    """wavs: {word: audio file}.  Returns a result dict."""
    cond = cond or MEASURE
    raws = {}
    jobs = []
    for w in words:
        raw = os.path.abspath(os.path.join(workdir, "rec", V.sound_id(w) + ".wav"))
        raws[w] = raw
        jobs.append((wavs[w], raw, cond))
    os.makedirs(os.path.join(workdir, "rec"), exist_ok=True)
    with ProcessPoolExecutor() as ex:
        list(ex.map(_rec_input, jobs))
    keys = [V.dict_key(w) for w in words]
    closed = V.recognise(raws.values(), keys, cmu, os.path.join(workdir, "ps_closed"))
    vocab = set(keys)
    for k in keys:
        vocab.update(dis.get(k, []))
    hard = V.recognise(raws.values(), sorted(vocab), cmu, os.path.join(workdir, "ps_dis"))
    per = {}
    for w in words:
        hc, hd = closed[raws[w]], hard[raws[w]]
        per[w] = {"closed": hc, "distract": hd,
                  "ok_closed": V.same_sound(hc, w, cmu) if hc else False,
                  "ok_distract": V.same_sound(hd, w, cmu) if hd else False}
    n = len(words)
    res = {"name": name, "n": n,
           "closed": 100.0 * sum(p["ok_closed"] for p in per.values()) / n,
           "distract": 100.0 * sum(p["ok_distract"] for p in per.values()) / n,
           "per_word": per}
    return res


def audio_stats(wavs, words):
    """Mean spoken duration and how many engine outputs hit full scale."""
    durs, clipped = [], 0
    for w in words:
        s, r = V.read_wav(wavs[w])
        a, b = V.speech_bounds(s, r)
        durs.append((b - a) / r)
        if max((abs(v) for v in s), default=0) >= 0.999:
            clipped += 1
    return sum(durs) / len(durs), clipped


def holdout(res, wavs, words, cmu, dis, workdir):
    """Adds the mean closed/distractor figures over the HOLDOUT conditions."""
    c, d = [], []
    for j, cond in enumerate(HOLDOUT):
        r = score(res["name"], wavs, words, cmu, dis, os.path.join(workdir, "hold%d" % j), cond)
        c.append(r["closed"])
        d.append(r["distract"])
    res["holdout_closed"] = sum(c) / len(c)
    res["holdout_distract"] = sum(d) / len(d)
    res["holdout_range"] = [min(c), max(c)]
    return res


def measure_config(name, cfg, words, cmu, dis, root, with_holdout=False):
    workdir = os.path.join(root, slug(name))
    t = time.time()
    raw = V.synth_all(cfg, words, os.path.join(workdir, "synth"))
    dur, clipped = audio_stats(raw, words)
    fin = {w: os.path.join(workdir, "synth", V.sound_id(w) + ".wav") for w in words}
    with ProcessPoolExecutor() as ex:
        list(ex.map(_finish, [(raw[w], fin[w]) for w in words]))
    res = score(name, fin, words, cmu, dis, workdir)
    if with_holdout:
        holdout(res, fin, words, cmu, dis, workdir)
    res.update({"config": cfg, "mean_dur": dur, "clipped_raw": clipped,
                "seconds": time.time() - t})
    return res


def decode_mp3s(words, workdir):
    os.makedirs(workdir, exist_ok=True)
    out = {}
    for w in words:
        mp3 = os.path.join(V.OUT_DIR, V.sound_id(w) + ".mp3")
        wav = os.path.join(workdir, V.sound_id(w) + ".wav")
        # mpg123 is the decoder the app uses; it honours the encoder delay
        # recorded by lame, so the padding is what the child hears
        V.run(["mpg123", "-q", "-w", wav, mp3])
        out[w] = wav
    return out


def table(results):
    hold = any("holdout_closed" in r for r in results)
    head = "| configuration | closed-set % | distractor % |"
    rule = "|---|---:|---:|"
    if hold:
        head += " held-out closed % (range) | held-out distractor % |"
        rule += "---:|---:|"
    lines = [head + " mean word s | raw clipped |", rule + "---:|---:|"]
    for r in results:
        row = "| %s | %.1f | %.1f |" % (r["name"], r["closed"], r["distract"])
        if hold:
            if "holdout_closed" in r:
                row += " %.1f (%.1f-%.1f) | %.1f |" % (
                    r["holdout_closed"], r["holdout_range"][0], r["holdout_range"][1],
                    r["holdout_distract"])
            else:
                row += " | |"
        row += " %.2f | %s |" % (r.get("mean_dur", 0), r.get("clipped_raw", "-"))
        lines.append(row)
    return "\n".join(lines)


def misses(r):
    bad = ["%s>%s" % (w, p["closed"] or "-") for w, p in r["per_word"].items() if not p["ok_closed"]]
    badd = ["%s>%s" % (w, p["distract"] or "-") for w, p in r["per_word"].items()
            if p["ok_closed"] and not p["ok_distract"]]
    return "closed misses: %s\n  distractor-only misses: %s" % (" ".join(bad), " ".join(badd))
