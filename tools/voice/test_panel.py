#!/usr/bin/env python3
"""The listening panel's transformations do what they say.

  python3 tools/voice/test_panel.py      (needs sox; babble also espeak-ng, flite)
"""

import math
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panel as P            # noqa: E402
import voicelib as V         # noqa: E402


def tone(path, hz, seconds=0.6, rate=44100, amp=0.5):
    n = int(seconds * rate)
    V.write_wav(path, [amp * math.sin(2 * math.pi * hz * i / rate) for i in range(n)], rate)


def silent_cond(**kw):
    # noise far below anything measured, so only the named effect shows
    c = {"noise": "white", "noise_db": -140, "seed": 1, "level_db": 0.0,
         "band": None, "room": None}
    c.update(kw)
    return c


class PanelTest(unittest.TestCase):
    def setUp(self):
        self.td = tempfile.TemporaryDirectory()
        self.d = self.td.name

    def tearDown(self):
        self.td.cleanup()

    def heard(self, cond, src):
        dst = os.path.join(self.d, "out.wav")
        P.render(cond, src, dst)
        s, rate = V.read_wav(dst)
        self.assertEqual(rate, P.RATE)
        return s

    def test_speaker_band_removes_tones_outside_it(self):
        for hz, inside in ((100, False), (1000, True), (3000, True), (7000, False)):
            src = os.path.join(self.d, "t%d.wav" % hz)
            tone(src, hz)
            flat = P.rms_db(self.heard(silent_cond(), src))
            band = P.rms_db(self.heard(silent_cond(band=P.SPEAKER), src))
            if inside:
                self.assertAlmostEqual(band, flat, delta=1.0, msg="%d Hz" % hz)
            else:
                self.assertLess(band, flat - 30, msg="%d Hz" % hz)

    def test_noise_has_the_stated_level(self):
        src = os.path.join(self.d, "silence.wav")
        V.write_wav(src, [0.0] * 8000, 44100)
        for kind in ("white", "pink", "brown", "babble"):
            for db in (-60, -35):
                s = self.heard(silent_cond(noise=kind, noise_db=db, seed=3), src)
                self.assertAlmostEqual(P.rms_db(s), db, delta=0.3, msg="%s %d" % (kind, db))

    def test_noise_colours_differ_in_slope(self):
        # brown noise is mostly low frequencies, white is flat: a low-pass
        # keeps most of brown and little of white
        n = 32000
        for kind, kept_min, kept_max in (("white", 0.0, 0.15), ("pink", 0.3, 0.9),
                                         ("brown", 0.9, 1.0)):
            x = P.noise(kind, n, 5)
            y, acc = [], 0.0
            a = math.exp(-2 * math.pi * 500 / P.RATE)    # one-pole low-pass at 500 Hz
            for v in x:
                acc = a * acc + (1 - a) * v
                y.append(acc)
            kept = sum(v * v for v in y) / sum(v * v for v in x)
            self.assertTrue(kept_min <= kept <= kept_max, "%s kept %.2f" % (kind, kept))

    def test_noise_repeats_with_its_seed_only(self):
        self.assertEqual(P.noise("pink", 1000, 7), P.noise("pink", 1000, 7))
        self.assertNotEqual(P.noise("pink", 1000, 7), P.noise("pink", 1000, 8))

    def test_room_echo_prolongs_a_click(self):
        src = os.path.join(self.d, "click.wav")
        V.write_wav(src, [0.9] * 40 + [0.0] * 4000, 44100)
        dry = self.heard(silent_cond(), src)
        wet = self.heard(silent_cond(room=P.ROOM), src)
        late = int((P.LEAD_S + 0.15) * P.RATE)     # 150 ms after the click
        self.assertLess(P.rms_db(dry[late:late + 1600]), -100)
        self.assertGreater(P.rms_db(wet[late:late + 1600]), -60)

    def test_playback_level(self):
        src = os.path.join(self.d, "t.wav")
        tone(src, 1000)
        loud = P.rms_db(self.heard(silent_cond(), src))
        low = P.rms_db(self.heard(silent_cond(level_db=P.LOW), src))
        self.assertAlmostEqual(low, loud + P.LOW, delta=0.2)

    def test_heldout_conditions_are_apart_from_tuning(self):
        self.assertFalse(set(P.TUNING) & set(P.HELDOUT))
        seeds = {c["seed"] for c in P.TUNING.values()}
        self.assertFalse(seeds & {c["seed"] for c in P.HELDOUT.values()})
        for c in P.ALL.values():
            self.assertTrue(-60 <= c["noise_db"] <= -35)


if __name__ == "__main__":
    unittest.main()
