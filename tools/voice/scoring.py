"""Scoring of a set of word sounds: every word under every condition of the
listening panel (panel.py), by both judges (judges.py); shared by measure
and make_word_sounds."""

import os
import time
from concurrent.futures import ProcessPoolExecutor

import judges as J
import panel as P
import voicelib as V


def _finish(args):
    src, dst, post = args
    return V.finish(src, dst, post=post)


def _render(args):
    cond, src, dst = args
    P.render(cond, src, dst)


def _phone_verdicts(args):
    ph, key, closed, decoys, cmu = args
    pc, pn = J.nearest(ph, key, closed, cmu)
    pd, pdn = J.nearest(ph, key, decoys, cmu)
    return pc, pd, pn, pdn


_CMU = None


def _phone_job(args):
    ph, key, closed, decoys = args
    return _phone_verdicts((ph, key, closed, decoys, _CMU))


def _init(cmu):
    global _CMU
    _CMU = cmu


JUDGED = ("g_closed", "g_decoy", "p_closed", "p_decoy", "b_closed", "b_decoy")


def score_condition(cname, cond, wavs, words, cmu, dis, workdir):
    """Every word of `wavs` heard under one panel condition, by both judges.
    Returns {"per_word": {word: verdicts}, <JUDGED>: percentages}."""
    rec = os.path.join(workdir, "rec")
    os.makedirs(rec, exist_ok=True)
    raws = {w: os.path.abspath(os.path.join(rec, V.sound_id(w) + ".wav")) for w in words}
    P.prepare(cond)
    with ProcessPoolExecutor() as ex:
        list(ex.map(_render, [(cond, wavs[w], raws[w]) for w in words]))
    keys = [V.dict_key(w) for w in words]
    vocab = set(keys)
    for k in keys:
        vocab.update(dis.get(k, []))
    vocab = sorted(vocab)
    closed = V.recognise(raws.values(), keys, cmu, os.path.join(workdir, "ps_closed"))
    hard = V.recognise(raws.values(), vocab, cmu, os.path.join(workdir, "ps_dis"))
    phones = J.decode_phones(raws.values(), os.path.join(workdir, "ps_phones"))
    with ProcessPoolExecutor(initializer=_init, initargs=(cmu,)) as ex:
        pv = list(ex.map(_phone_job, [(phones[raws[w]], V.dict_key(w), keys, vocab)
                                      for w in words], chunksize=8))
    per = {}
    for w, (pc, pd, pn, pdn) in zip(words, pv):
        hc, hd = closed[raws[w]], hard[raws[w]]
        gc = V.same_sound(hc, w, cmu) if hc else False
        gd = V.same_sound(hd, w, cmu) if hd else False
        per[w] = {"g_closed": gc, "g_decoy": gd, "p_closed": pc, "p_decoy": pd,
                  "b_closed": gc and pc, "b_decoy": gd and pd,
                  "heard_closed": hc, "heard_decoy": hd,
                  "phones": " ".join(phones[raws[w]]), "nearest": pn, "nearest_decoy": pdn}
    n = len(words)
    res = {"per_word": per}
    for k in JUDGED:
        res[k] = 100.0 * sum(p[k] for p in per.values()) / n
    return res


def score(name, wavs, words, cmu, dis, workdir, conds):
    """wavs: {word: audio file}; conds: {condition name: condition}.
    Returns {"name", "n", "conds": {condition name: score_condition(...)}}."""
    res = {"name": name, "n": len(words), "conds": {}}
    for cname, cond in conds.items():
        res["conds"][cname] = score_condition(cname, cond, wavs, words, cmu, dis,
                                              os.path.join(workdir, slug(cname)))
    return res


def summary(res, conds):
    """Mean and lowest figure of every judge over the named conditions."""
    out = {}
    for k in JUDGED:
        vals = [res["conds"][c][k] for c in conds if c in res["conds"]]
        if vals:
            out[k] = (sum(vals) / len(vals), min(vals))
    return out


def slug(name):
    return "".join(c if c.isalnum() else "_" for c in name)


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


def synth_finished(cfg, words, workdir):
    """Engine output of every word run through the shipping chain:
    ({word: finished wav}, {word: raw wav})."""
    raw = V.synth_all(cfg, words, os.path.join(workdir, "synth"))
    fin = {w: os.path.join(workdir, "synth", V.sound_id(w) + ".wav") for w in words}
    post = cfg.get("post")
    with ProcessPoolExecutor() as ex:
        list(ex.map(_finish, [(raw[w], fin[w], post) for w in words]))
    return fin, raw


def measure_config(name, cfg, words, cmu, dis, root, conds):
    workdir = os.path.join(root, slug(name))
    t = time.time()
    fin, raw = synth_finished(cfg, words, workdir)
    dur, clipped = audio_stats(raw, words)
    res = score(name, fin, words, cmu, dis, workdir, conds)
    res.update({"config": cfg, "mean_dur": dur, "clipped_raw": clipped,
                "seconds": time.time() - t})
    return res


def decode_mp3s(words, workdir, folder=V.OUT_DIR):
    os.makedirs(workdir, exist_ok=True)
    out = {}
    for w in words:
        mp3 = os.path.join(folder, V.sound_id(w) + ".mp3")
        wav = os.path.join(workdir, V.sound_id(w) + ".wav")
        # mpg123 is the decoder the app uses; it honours the encoder delay
        # recorded by lame, so the padding is what the child hears
        V.run(["mpg123", "-q", "-w", wav, mp3])
        out[w] = wav
    return out


def _pc(v):
    return "%.1f" % v


def table(results, conds, title_conds):
    """One row per set: mean (lowest) over `conds` of every judge."""
    head = ("| set | grammar closed % | grammar decoys % | phone closed % | phone decoys % "
            "| both closed % | both decoys % | mean word s |")
    lines = ["%s: mean (lowest) over %d conditions\n" % (title_conds, len(conds)), head,
             "|---|---:|---:|---:|---:|---:|---:|---:|"]
    for r in results:
        s = summary(r, conds)
        row = "| %s |" % r["name"]
        for k in JUDGED:
            row += " %.1f (%.1f) |" % s[k] if k in s else " |"
        row += " %s |" % ("%.2f" % r["mean_dur"] if "mean_dur" in r else "")
        lines.append(row)
    return "\n".join(lines)


def condition_table(results, conds, judge_keys=JUDGED):
    """Per condition: one column per set and judge."""
    names = {"g_closed": "grammar closed", "g_decoy": "grammar decoys",
             "p_closed": "phone closed", "p_decoy": "phone decoys",
             "b_closed": "both closed", "b_decoy": "both decoys"}
    lines = []
    for k in judge_keys:
        lines.append("\n%s %%:\n" % names[k])
        lines.append("| condition | " + " | ".join(r["name"] for r in results) + " |")
        lines.append("|---|" + "---:|" * len(results))
        for c in conds:
            lines.append("| %s | " % c + " | ".join(
                _pc(r["conds"][c][k]) if c in r["conds"] else "" for r in results) + " |")
    return "\n".join(lines)


def misses(r, conds, judge="g_closed", at_least=None):
    """Words missed by `judge` in at least `at_least` of the conditions (all
    of them by default), with what was heard most."""
    at_least = at_least or len(conds)
    out = []
    for w in r["conds"][next(iter(conds))]["per_word"]:
        bad = [c for c in conds if not r["conds"][c]["per_word"][w][judge]]
        if len(bad) >= at_least:
            field = {"g_closed": "heard_closed", "g_decoy": "heard_decoy",
                     "p_closed": "nearest", "p_decoy": "nearest_decoy"}.get(judge, "heard_closed")
            heard = [r["conds"][c]["per_word"][w][field] or "-" for c in bad]
            top = max(set(heard), key=heard.count)
            out.append("%s>%s" % (w, top))
    return out
