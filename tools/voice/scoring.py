"""Scoring of a set of word sounds with the recogniser, shared by measure
and make_word_sounds."""

import os
import time
from concurrent.futures import ProcessPoolExecutor

import voicelib as V


def _finish(args):
    src, dst = args
    return V.finish(src, dst)


def _rec_input(args):
    src, dst = args
    V.recogniser_input(src, dst)


def slug(name):
    return "".join(c if c.isalnum() else "_" for c in name)


def score(name, wavs, words, cmu, dis, workdir):
    """wavs: {word: audio file}.  Returns a result dict."""
    raws = {}
    jobs = []
    for w in words:
        raw = os.path.abspath(os.path.join(workdir, "rec", V.sound_id(w) + ".wav"))
        raws[w] = raw
        jobs.append((wavs[w], raw))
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


def measure_config(name, cfg, words, cmu, dis, root):
    workdir = os.path.join(root, slug(name))
    t = time.time()
    raw = V.synth_all(cfg, words, os.path.join(workdir, "synth"))
    dur, clipped = audio_stats(raw, words)
    fin = {w: os.path.join(workdir, "synth", V.sound_id(w) + ".wav") for w in words}
    with ProcessPoolExecutor() as ex:
        list(ex.map(_finish, [(raw[w], fin[w]) for w in words]))
    res = score(name, fin, words, cmu, dis, workdir)
    res.update({"config": cfg, "mean_dur": dur, "clipped_raw": clipped,
                "seconds": time.time() - t})
    return res


def decode_mp3s(words, workdir):
    os.makedirs(workdir, exist_ok=True)
    out = {}
    for w in words:
        mp3 = os.path.join(V.OUT_DIR, V.sound_id(w) + ".mp3")
        wav = os.path.join(workdir, V.sound_id(w) + ".wav")
        V.run(["sox", mp3, "-b", "16", wav])
        out[w] = wav
    return out


def table(results):
    lines = ["| configuration | closed-set % | distractor % | mean word s | raw clipped |",
             "|---|---:|---:|---:|---:|"]
    for r in results:
        lines.append("| %s | %.1f | %.1f | %.2f | %s |" % (
            r["name"], r["closed"], r["distract"], r.get("mean_dur", 0), r.get("clipped_raw", "-")))
    return "\n".join(lines)


def misses(r):
    bad = ["%s>%s" % (w, p["closed"] or "-") for w, p in r["per_word"].items() if not p["ok_closed"]]
    badd = ["%s>%s" % (w, p["distract"] or "-") for w, p in r["per_word"].items()
            if p["ok_closed"] and not p["ok_distract"]]
    return "closed misses: %s\n  distractor-only misses: %s" % (" ".join(bad), " ".join(badd))
