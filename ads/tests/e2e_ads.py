"""Consent, banner, interstitial and rewarded hints in the real binary, through taps.

With FIFTY_AD_SHOTS=DIR set, it also writes screenshots of the prompt, the banner on every
kind of screen, the interstitial and the video into DIR.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "e2e"))
from fifty_driver import Game, Results, by_text  # noqa: E402

GAME = "Canvas/Game/"
TYPES = GAME + "gameScene/types/"
LEVELS = GAME + "levelScene/LevelContain/"
STRIP_TOP = 1280 - 110  # screen y where the banner's strip begins
SHOTS = os.environ.get("FIFTY_AD_SHOTS")
results = Results()
check = results.check


def shot(g, name):
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        g.ok("shot " + os.path.join(SHOTS, name + ".png"))


def npa(request):
    return request["extras"].get("npa") == "1"


def controls_over_strip(s):
    """Buttons drawn in the banner's strip, other than the ads' own."""
    return [n["path"] for n in s["nodes"] if n["button"] and n["rect"][1] + n["rect"][3] > STRIP_TOP
            and not n["path"].startswith((GAME + "banner", GAME + "ad"))]


def open_hint(g, level):
    g.ok("level %d" % level)
    g.ok("wait 0.2")
    g.tap_node(GAME + "gameScene/Hints")
    g.ok("wait 0.3")
    g.tap_node(GAME + "HintBoard/yesBt")
    s = g.state()
    assert g.node(GAME + "ad/video", s) is not None, "no video after Watch on level %d" % level
    return s


def first_run(g):
    g.ok("wait 0.3")
    s = g.state()
    assert g.node(GAME + "GDPR", s) is not None, "no consent prompt on the first run"
    for b in ("yesBt", "noBt", "notEuropeBt", "policyBt"):
        assert g.node(GAME + "GDPR/" + b, s) is not None, b
    assert s["settings"].get("showGDPR") == 1, s["settings"]
    kinds = sorted(r["kind"] for r in s["ads"])
    assert kinds == ["banner", "interstitial", "rewarded"], kinds
    assert all(npa(r) for r in s["ads"]), "a request before any answer lacks npa: %s" % s["ads"]
    shot(g, "1-prompt")
    g.tap_node(GAME + "GDPR/noBt", s)
    g.ok("wait 0.3")
    s = g.state()
    assert g.node(GAME + "GDPR", s) is None, "the prompt stayed after No"
    assert g.node(GAME + "tex", s) is not None, "no confirmation after No"
    assert s["settings"].get("typeads") == 1, s["settings"]


def banner_never_covers_a_control(g):
    g.ok("wait 2")
    s = g.state()
    assert g.node(GAME + "banner", s) is not None, "no banner"
    shot(g, "2-home")
    bad = controls_over_strip(s)
    g.tap_node(GAME + "homeScene/startBt", s)
    g.ok("wait 3")
    s = g.state()
    shot(g, "3-levels")
    bad += controls_over_strip(s)
    for n in range(1, 51):
        g.ok("level %d" % n)
        s = g.state()
        if n in (1, 2, 4, 8, 17, 20):
            shot(g, "4-level%d" % n)
        bad += ["level %d: %s" % (n, p) for p in controls_over_strip(s)]
    assert not bad, "under the banner: %s" % bad


def interstitial_before_the_win(g):
    g.ok("level 1")
    s = g.state()
    for d in "21":
        g.tap(by_text(s["nodes"], TYPES + "enterNumber/keys/", d))
    g.tap_node(TYPES + "enterNumber/okBt")
    g.ok("wait 2")
    s = g.state()
    assert g.node(GAME + "ad/interstitial", s) is not None, "no interstitial after the win"
    assert g.node(GAME + "banner", s) is None, "the banner stayed over the interstitial"
    assert s["settings"].get("stat1") == 1, "the win was not saved before the ad"
    assert not s["result"], "the win sequence ran before the ad closed"
    assert g.node(GAME + "gameScene/right", s) is None, "the right mark came before the ad closed"
    shot(g, "5-interstitial")
    close = g.node(GAME + "ad/interstitial/closeBt", s)
    g.tap(close)
    g.tap(close)  # a double tap
    g.ok("wait 0.2")  # the ad fades out
    s = g.state()
    assert g.node(GAME + "ad", s) is None
    assert s["settings"].get("stat1") == 1
    g.ok("wait 1")
    s = g.state()
    assert s["result"], "no result panel after the interstitial"
    assert g.node(GAME + "banner", s) is not None, "no banner after the interstitial"
    shot(g, "6-result")
    g.tap_node(GAME + "resultP/nextBt", s)
    s = g.state()
    assert s["lv"] == 2
    last = [r for r in s["ads"] if r["kind"] == "interstitial"][-1]
    assert npa(last), "the new interstitial's request lacks npa after No: %s" % last


def hint_on_level_45(g):
    open_hint(g, 45)
    g.ok("wait 1")
    shot(g, "7-video")
    s = g.state()
    assert g.node(GAME + "ad/video/countdown", s)["text"] == "Reward in 4 s"
    g.tap_node(GAME + "ad/video/skipBt", s)  # skipped, the hint is given all the same
    g.ok("wait 0.3")
    s = g.state()
    assert g.node(GAME + "ad", s) is None and g.node(GAME + "HintBoard", s) is None
    text = g.node(TYPES + "enterNumber/display/resultTex", s)["text"]
    assert text == "364", "level 45 shows %r" % text


def hint_on_level_8(g):
    open_hint(g, 8)
    g.ok("wait 5.3")  # watched to the end
    s = g.state()
    assert g.node(GAME + "ad", s) is None
    text = g.node(TYPES + "wordsScr/display/res", s)["text"]
    assert text == "PANCAKE", "level 8 spells %r" % text


def hint_on_level_17(g):
    open_hint(g, 17)
    g.tap_node(GAME + "ad/video/skipBt")
    g.ok("wait 0.3")
    s = g.state()
    found = [n for n in s["nodes"] if n["name"] == "found"]
    assert len(found) == 2, "%d marks after one hint on level 17" % len(found)
    shot(g, "8-level17-hint")


def without_fill(binary):
    with Game(binary, extra=("--ads-fill", "never", "--ads-latency", "0"), ads=True) as g:
        assert g.answer_consent("yesBt")
        s = g.state()
        assert s["settings"].get("typeads") == 0
        g.ok("level 1")
        s = g.state()
        for d in "21":
            g.tap(by_text(s["nodes"], TYPES + "enterNumber/keys/", d))
        g.tap_node(TYPES + "enterNumber/okBt")
        s = g.state()
        assert s["settings"].get("stat1") == 1, "with no interstitial the win runs at once"
        assert g.node(GAME + "banner", s) is None
        g.ok("wait 1.2")
        g.tap_node(GAME + "resultP/mainBt")
        g.ok("level 45")
        g.tap_node(GAME + "gameScene/Hints")
        g.ok("wait 0.3")
        g.tap_node(GAME + "HintBoard/yesBt")
        s = g.state()
        assert g.node(GAME + "ad", s) is None
        assert g.node(GAME + "HintBoard/noVideo", s) is not None, "Watch said nothing"
        shot(g, "9-no-video")
        g.tap_node(GAME + "HintBoard/closeBt", s)
        g.ok("wait 0.3")
        s = g.state()
        assert g.node(GAME + "HintBoard", s) is None, "the hint board cannot be closed"
        assert len(s["ads"]) == 4 and not any(npa(r) for r in s["ads"][3:]), s["ads"]
        assert g.close() == 0


def flags(binary):
    for bad in (["--ads-fill", "sometimes"], ["--ads-fill", "every:0"], ["--ads-latency", "-1"],
                ["--ads-latency"]):
        p = subprocess.run([binary, *bad], capture_output=True, text=True, timeout=60)
        assert p.returncode == 2, (bad, p.returncode)
    p = subprocess.run([binary, "--help"], capture_output=True, text=True, timeout=60)
    assert "--ads-fill" in p.stdout and "--ads-latency" in p.stdout


def main(binary):
    with Game(binary, ads=True) as g:
        for name, fn in (("first run: prompt, No", first_run),
                         ("the banner covers no control", banner_never_covers_a_control),
                         ("interstitial, then the win", interstitial_before_the_win),
                         ("hint on level 45", hint_on_level_45),
                         ("hint on level 8", hint_on_level_8),
                         ("hint on level 17", hint_on_level_17)):
            check(name, fn, g)
        assert g.close() == 0
    check("no fill", without_fill, binary)
    check("flags", flags, binary)
    return results.summary("e2e ads")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
