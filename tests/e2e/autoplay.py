#!/usr/bin/python3
"""Plays all fifty levels in order on the real binary, from a fresh data folder, the way a player
does: taps and drags only, reading nothing but `state`.

Home, Play, level 1, then each level's Next. Every kind is solved from what the screen shows:
the counts, cells, blocks, pieces, tiles and bricks as `state` lists them; the number and letter
riddles through the hint board's video (watch it, read the answer it shows, type it); the picture
choice by trying the pictures in turn until no wrong mark comes; the differences by tapping the
pictures all over on a grid finer than a hot spot. Pop-ups on the way (the consent prompt, the
rating pop-up, ads) are answered as they come; a level whose top bar offers a restart is started
over once before it is solved. The fiftieth win must bring the finale, once, and its Home a home
screen with no Continue. Afterwards "stat1" to "stat50" must be 1, and a second run on the same
folder must show fifty green level buttons.

    autoplay.py BINARY [--shots DIR] [--seed N]

DIR (default: a new temporary folder, printed) gets NN-start.png and NN-win.png of every level,
the first interstitial and video (ad-*.png), the finale, the finished home screen and the second
run's level list.
Exit status 0 when every level was won and kept, 1 on any failure (each named).
"""
import argparse
import os
import random
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fifty_driver import Game, centre  # noqa: E402
from solvers import blockfit, bricks, lights, matchsticks, sudoku, tiles, woodblocks  # noqa: E402

LEVELS = 50
GAME = "Canvas/Game"
LIST = GAME + "/levelScene/LevelContain/level%d"
SCREEN = GAME + "/gameScene/"
TYPES = SCREEN + "types/"
WRONG = SCREEN + "wrong"
RIGHT = SCREEN + "right"
HINTS = SCREEN + "Hints"
HINT_BOARD = GAME + "/HintBoard"
AD = GAME + "/ad"
FINALE = GAME + "/finaleScene"
RESTART = SCREEN + "restartBt"
KINDS = {0: "number answer", 1: "matchsticks", 2: "picture choice", 3: "letter word",
         4: "sudoku", 5: "lights", 6: "wood blocks", 7: "differences", 8: "block fitting",
         9: "tiles", 10: "bricks"}


def visible(s, path):
    return next((n for n in s["nodes"] if n["path"] == path), None)


def under(s, prefix):
    return [n for n in s["nodes"] if n["path"].startswith(prefix)]


def ad_nodes(s):
    return [n for n in s["nodes"] if n["path"] == AD or n["path"].startswith(AD + "/")]


class Bot:
    def __init__(self, g, shots, rng):
        self.g, self.shots, self.rng = g, shots, rng
        self.consents = 0  # consent prompts answered
        self.ads_closed = 0  # interstitials closed, videos skipped
        self.restarts = 0  # levels started over by the top bar's button
        self.finales = 0
        self.videos = 0  # videos watched to their reward
        self.ads_seen = set()
        self.later = 0  # rating pop-ups put off

    # --- what may come up over any screen -------------------------------------------------

    def popups(self):
        """Answers the consent prompt, the rating pop-up and any ad, and closes a hint board left
        open; returns the state after."""
        g = self.g
        for _ in range(400):
            s = g.state()
            consent = visible(s, GAME + "/GDPR/noBt")
            if consent:
                g.ok("wait 0.3")  # its opening tween
                g.tap(consent)
                g.ok("wait 0.3")  # on its way out it is still listed
                self.consents += 1
                continue
            if ad_nodes(s):
                self.close_ad(s, watch=False)
                continue
            for button in (GAME + "/ratePop/laterBt", HINT_BOARD + "/noBt"):
                if visible(s, button):
                    g.ok("wait 0.3")
                    g.tap_node(button)
                    g.ok("wait 0.3")
                    self.later += button.endswith("laterBt")
                    break
            else:
                return s
        raise AssertionError("a pop-up would not go away")

    def close_ad(self, s, watch):
        """Closes an interstitial, skips a video or, watching, sits the video out until it closes
        itself with its reward. Returns the state once no ad is shown."""
        g = self.g
        for _ in range(240):  # two minutes of game time
            nodes = ad_nodes(s)
            if not nodes:
                return s
            for n in nodes:  # the first of each kind, to look at
                kind = n["path"][len(AD) + 1:]
                if "/" not in kind and kind and kind not in self.ads_seen:
                    self.ads_seen.add(kind)
                    g.ok("wait 0.3")
                    self.shot("ad-%s.png" % kind)
            names = ("closeBt",) if watch else ("closeBt", "skipBt")
            usable = [n for n in nodes if n["name"] in names and n["button"]
                      and n["button"]["interactable"]]
            if usable:
                g.ok("wait 0.3")  # its opening tween
                g.tap(g.node(usable[0]["path"]) or usable[0])
                self.ads_closed += 1
                g.ok("wait 0.2")  # its closing tween
            else:
                g.ok("wait 0.5")
            s = g.state()
        raise AssertionError("the ad would not close")

    def shot(self, name):
        self.g.ok("shot " + os.path.join(self.shots, name))

    # --- the hint board's video ---------------------------------------------------------------

    def watch_hint(self, tries=3):
        """Hint button, Watch, the video to its end; returns the state after the pay-out. When
        the board says there is no video, waits for the note to go and tries again, as a player
        would."""
        g = self.g
        s = g.state()
        if not visible(s, HINTS):
            raise AssertionError("no hint button")
        g.tap_node(HINTS, s)
        g.ok("wait 0.3")  # the board's opening tween
        for _ in range(tries):
            s = g.state()
            yes = visible(s, HINT_BOARD + "/yesBt")
            if not yes:
                raise AssertionError("the hint button opened no hint board")
            g.tap(yes)
            for _ in range(30):  # the network answers in half a second or so
                g.ok("frames 6")
                s = g.state()
                if ad_nodes(s):
                    s = self.close_ad(s, watch=True)
                    self.videos += 1
                    g.ok("wait 0.3")  # the hint board goes with it
                    return g.state()
                if visible(s, HINT_BOARD + "/noVideo"):
                    g.ok("wait 2.2")  # the note's two seconds
                    break
        self.popups()  # the board left open
        raise AssertionError("the hint board's Watch button found no video in %d tries" % tries)

    # --- the kinds ----------------------------------------------------------------------------

    def number_answer(self, s):
        g = self.g
        p = TYPES + "enterNumber/"
        s = self.watch_hint()
        answer = visible(s, p + "display/resultTex")["text"]
        assert answer.isdigit(), "the video paid out no number: display shows %r" % answer
        g.tap_node(p + "clearBt", s)
        s = g.state()
        assert visible(s, p + "display/resultTex")["text"] == ""
        for d in answer:
            g.tap_node(p + "keys/digit" + d, s)
        assert g.node(p + "display/resultTex")["text"] == answer
        g.tap_node(p + "okBt")
        return "typed %s from the video's hint" % answer

    def letter_word(self, s):
        g = self.g
        p = TYPES + "wordsScr/"
        s = self.watch_hint()
        word = visible(s, p + "display/res")["text"]
        assert word.isalpha(), "the video paid out no word: display shows %r" % word
        g.tap_node(p + "clearBt", s)
        s = g.state()
        letters = [n for n in under(s, p + "str/letter") if n["button"]]
        used = set()
        for c in word:
            n = next((n for n in letters if n["text"] == c and n["path"] not in used), None)
            assert n, "no unused letter %s among %s" % (c, [n["text"] for n in letters])
            used.add(n["path"])
            g.tap(n)
        assert g.node(p + "display/res")["text"] == word
        g.tap_node(p + "okBt")
        return "typed %s from the video's hint" % word

    def picture_choice(self, s):
        g = self.g
        for k in range(6):
            g.tap_node(TYPES + "choseImageScr/rss%d" % k, s)
            g.ok("frames 3")
            s = g.state()
            if not visible(s, WRONG):
                return "picture %d of 6 right after %d wrong" % (k + 1, k)
            g.ok("wait 1.1")  # the wrong mark goes
            s = g.state()
        raise AssertionError("every picture showed the wrong mark")

    def differences(self, s):
        g = self.g
        p = TYPES + "findDifference/"

        def found():
            return len([n for n in under(g.state(), p + "top/") if n["name"] == "found"])

        taps = 0
        for picture in ("top/i1", "bottom/i3"):
            x, y, w, h = visible(s, p + picture)["rect"]
            step = 80  # under a hot spot's 96 pixels: every spot gets a tap inside it
            for row in range(int(h // step) + 1):
                for col in range(int(w // step) + 1):
                    g.ok("tap %.1f %.1f" % (x + min(w - 8, 8 + col * step),
                                            y + min(h - 8, 8 + row * step)))
                    taps += 1
                if found() == 5:
                    return "five found by %d taps over the pictures" % taps
        raise AssertionError("%d of 5 differences found by taps all over both pictures" % found())

    def matchsticks_(self, s):
        g = self.g
        p = matchsticks.PANEL
        start = matchsticks.read_lit(s)
        limit = matchsticks.read_limit(s)
        plans = matchsticks.solutions(start, limit)
        assert plans, "no %d-move answer for %s" % (limit, matchsticks.text(start))
        for tried, plan in enumerate(plans[:8]):
            for a, b in plan:
                s = g.state()
                na, nb = visible(s, p + str(a)), visible(s, p + str(b))
                x1, y1 = centre(na)
                if a == 22:  # the upright bar lies over the lying one's middle
                    x1 = na["rect"][0] + na["rect"][2] * 0.15
                x2, y2 = centre(nb)
                g.ok("drag %.1f %.1f %.1f %.1f 12" % (x1, y1, x2, y2))
            want = matchsticks.after(start, plan)
            assert matchsticks.read_lit(g.state()) == want, "the drags %s did not land" % plan
            g.tap_node(p + "checkBt")
            g.ok("frames 3")
            s = g.state()
            if not visible(s, WRONG):
                return "%s made %s by %s%s" % (
                    matchsticks.text(start), matchsticks.text(want), plan,
                    " (%d answers judged wrong first)" % tried if tried else "")
            g.tap_node(p + "revertBt", s)
            g.ok("wait 1.1")
        raise AssertionError("every answer found was judged wrong")

    def sudoku_(self, s):
        g = self.g
        values, cells = sudoku.read_board(s)
        answer = sudoku.solve(values, cells)
        assert answer, "the givens admit no completion"
        for k in cells:
            g.tap_node(sudoku.CELL % k, s)
            g.tap(sudoku.pad_key(s, answer[k]))
        g.tap_node(sudoku.PANEL + "okBt", s)
        return "%d blanks filled" % len(cells)

    def lights_(self, s):
        g = self.g
        cols, rows = lights.read_board(s)
        pattern = lights.solve(cols, rows)
        for r, row in enumerate(pattern):
            for c, on in enumerate(row):
                if on:
                    g.tap_node(lights.GRID + "lamp%d_%d" % (r, c), s)
        g.tap_node(lights.P + "checkBt", s)
        return "columns %s, rows %s" % (cols, rows)

    def wood_blocks(self, s):
        g = self.g
        board = woodblocks.Board(g)
        plan = woodblocks.solve(tuple(board.cells), board.target)
        assert plan is not None, "no way out for the red block"
        for k, (i, to) in enumerate(plan):
            woodblocks.drag_block(g, board, i, to)
            if k + 1 < len(plan):
                board = woodblocks.Board(g)
                assert board.cells[i] == woodblocks.slide(board.cells[i], to), \
                    "block %d did not reach %d" % (i, to)
        return "%d slides" % len(plan)

    def block_fitting(self, s):
        g = self.g
        b = blockfit.Board(s)
        shapes = [b.offsets(k) for k in sorted(b.pieces)]
        cover = blockfit.solve(b.free(), shapes, b.columns, b.rows)
        assert cover, "no cover for %s" % shapes
        for k, anchor in enumerate(cover):
            blockfit.drop(g, k, blockfit.centre(b.cells[anchor]))
            after = blockfit.Board(g.state())
            assert after.pieces[k]["tag"] == "placed", "piece %d was not placed" % k
        return "%d pieces" % len(shapes)

    def tiles_(self, s):
        g = self.g
        pairs = 0
        for _ in range(200):
            s = g.state()
            if not tiles.board(s):
                return "%d pairs" % pairs
            pair = tiles.free_pair(s)
            if pair is None:  # a pair still shrinking away, or the deal coming
                g.ok("wait 0.3")
                continue
            for rect in pair:
                g.ok("tap %.1f %.1f" % centre({"rect": rect}))
            pairs += 1
            g.ok("wait 0.6")  # the pair shrinks away
        raise AssertionError("tiles left after 200 rounds")

    def bricks_(self, s):
        won, volleys, recalls = bricks.clear_field(self.g, self.rng, 400)
        assert won, "bricks left after %d volleys" % volleys
        return "%d volleys, %d recalls" % (volleys, recalls)

    # --- one level ----------------------------------------------------------------------------

    def play(self, lv):
        """Plays the open level; returns what was done (raises AssertionError)."""
        g = self.g
        s = self.popups()
        assert s["screen"] == "game" and s["lv"] == lv, (s["screen"], s["lv"])
        assert s["title"] == "Lv. %d" % lv, s["title"]
        kind = s["type"]
        panels = {0: "enterNumber", 1: "matchPuzzleScr", 2: "choseImageScr", 3: "wordsScr",
                  4: "sudokuPuzzle", 5: "lightUpScr", 6: "moveBlocks", 7: "findDifference",
                  8: "blockPz", 9: "mahjongsControl", 10: "breakBricksControl"}
        if not under(s, TYPES + panels[kind] + "/"):
            raise AssertionError("the %s panel shows nothing" % KINDS[kind])
        g.ok("wait %s" % (3.5 if kind == 9 else 0.5))  # tiles grow in one by one
        s = self.popups()
        self.shot("%02d-start.png" % lv)
        restart = visible(s, RESTART)
        if restart and restart["button"]["interactable"]:
            # Starting over an untouched level changes nothing the solver reads.
            g.tap_node(RESTART, s)
            self.restarts += 1
            g.ok("wait %s" % (3.5 if kind == 9 else 0.5))
            s = self.popups()
        solver = {0: self.number_answer, 1: self.matchsticks_, 2: self.picture_choice,
                  3: self.letter_word, 4: self.sudoku_, 5: self.lights_, 6: self.wood_blocks,
                  7: self.differences, 8: self.block_fitting, 9: self.tiles_,
                  10: self.bricks_}[kind]
        how = solver(s)
        self.won(lv)
        return "%s: %s" % (KINDS[kind], how)

    def won(self, lv):
        """Waits for the win: an ad first if one comes, the save, then the result panel."""
        g = self.g
        key = "stat%d" % lv
        shot = False
        for _ in range(300):  # 30 s of game time
            s = g.state()
            if ad_nodes(s):
                s = self.close_ad(s, watch=False)
            if s["settings"].get(key) == 1 and not shot:
                if visible(s, RIGHT):
                    g.ok("wait 0.4")  # the right mark grown over the solved board
                self.shot("%02d-win.png" % lv)
                shot = True
                continue
            if s["result"] or visible(s, FINALE):
                assert shot and s["settings"].get(key) == 1, "result panel before the save"
                return
            g.ok("wait 0.1")
        raise AssertionError("not won: result %s, %s %s" % (s["result"], key,
                                                            s["settings"].get(key)))


def to_level_list(bot):
    """From wherever a failed level left us, back to the list."""
    g = bot.g
    for _ in range(5):
        s = bot.popups()
        if s["screen"] == "levels":
            return s
        if visible(s, GAME + "/resultP/mainBt"):
            g.tap_node(GAME + "/resultP/mainBt", s)
        elif visible(s, GAME + "/backBt"):
            g.tap_node(GAME + "/backBt", s)
        g.ok("wait 1")
    raise AssertionError("cannot get back to the level list")


def level_buttons(s):
    return {n: visible(s, LIST % n) for n in range(1, LEVELS + 1)}


def open_list(bot):
    """Home, Play, and the list once its buttons have all come in."""
    g = bot.g
    s = bot.popups()
    assert s["screen"] == "home", s["screen"]
    g.tap_node(GAME + "/homeScene/startBt", s)
    g.ok("wait 3")  # the list builds one button every 0.05 s
    s = bot.popups()
    assert s["screen"] == "levels", s["screen"]
    return s


def play_in_order(bot, last, failures, won):
    """From the open level 1 to `last`, each by its result panel's Next; a level that cannot be
    won is left by the back button and the next one opened from the list."""
    g = bot.g
    for lv in range(1, last + 1):
        try:
            print("level %2d  %s" % (lv, bot.play(lv)), flush=True)
            won.append(lv)
            s = g.state()
            if visible(s, FINALE):
                finale(bot, s, lv, failures)
                return
            g.tap_node(GAME + "/resultP/nextBt")
            continue
        except AssertionError as e:
            failures.append("level %d: %s" % (lv, e))
            print("level %2d  FAILED: %s" % (lv, e), flush=True)
        s = to_level_list(bot)
        if lv < last:
            g.tap_node(LIST % (lv + 1), s)


def finale(bot, s, lv, failures):
    """The game's end: once, for the fiftieth level solved; its Home leads to a finished home."""
    g = bot.g
    bot.finales += 1
    if lv != LEVELS or any(s["settings"].get("stat%d" % n) != 1 for n in range(1, LEVELS + 1)):
        failures.append("the finale came at level %d with levels unsolved" % lv)
    figure = visible(s, FINALE + "/card/levels")
    if not figure or figure["text"] != "%d / %d" % (LEVELS, LEVELS):
        failures.append("the finale's levels figure reads %s" % (figure and figure["text"]))
    g.ok("wait 0.5")
    bot.shot("finale.png")
    g.tap_node(FINALE + "/homeBt")
    g.ok("wait 0.5")
    bot.shot("home-complete.png")


def report(failures, won, last, shots):
    """Prints the outcome; returns the exit status."""
    for f in failures:
        print("FAILED", f)
    print("autoplay: %d of %d levels won by taps and drags; screenshots in %s"
          % (len(won), last, shots))
    return 1 if failures or len(won) < last else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("binary")
    ap.add_argument("--shots", help="folder for the screenshots (default: a new temp folder)")
    ap.add_argument("--seed", type=int, default=50)
    ap.add_argument("--ads-fill", default="always",
                    help="which ad requests the test network fills (always, never, every:N)")
    args = ap.parse_args()
    shots = args.shots or tempfile.mkdtemp(prefix="fifty-autoplay-")
    os.makedirs(shots, exist_ok=True)
    print("autoplay: screenshots in", shots, flush=True)
    data = tempfile.mkdtemp(prefix="fifty-autoplay-data-")
    failures, won = [], []
    try:
        with Game(args.binary, seed=args.seed, data_dir=data, ads=True,
                  extra=("--ads-fill", args.ads_fill)) as g:
            bot = Bot(g, shots, random.Random(args.seed))
            g.ok("wait 0.5")
            s = open_list(bot)
            if bot.consents != 1:
                failures.append("a fresh start showed %d consent prompts, not 1" % bot.consents)
            fresh = [n for n, b in level_buttons(s).items()
                     if not b or b["sprite"] != "UI/level_open"]
            if fresh:
                failures.append("fresh list: levels %s are not open buttons" % fresh)
            g.tap_node(LIST % 1, s)
            play_in_order(bot, LEVELS, failures, won)
            s = bot.popups()
            if bot.finales != 1:
                failures.append("the finale came %d times, not once" % bot.finales)
            if s["screen"] != "home" or visible(s, GAME + "/homeScene/continueBt"):
                failures.append("after the finale: screen %s, Continue %s" % (
                    s["screen"], bool(visible(s, GAME + "/homeScene/continueBt"))))
            if bot.restarts == 0:
                failures.append("no level offered its restart button")
            unsaved = [n for n in range(1, LEVELS + 1)
                       if s["settings"].get("stat%d" % n) != 1]
            if unsaved:
                failures.append("stat is not 1 for levels %s" % unsaved)
            print("autoplay: %d videos watched to their reward, %d ads closed or skipped, "
                  "%d rating pop-ups put off, %d levels started over"
                  % (bot.videos, bot.ads_closed, bot.later, bot.restarts))
            if g.close() != 0:
                failures.append("the game did not end cleanly")
        # A second run on the same folder: every won level's button is green.
        with Game(args.binary, seed=args.seed, data_dir=data, ads=True,
                  extra=("--ads-fill", args.ads_fill)) as g:
            bot = Bot(g, shots, random.Random(args.seed))
            g.ok("wait 0.5")
            s = open_list(bot)
            if bot.consents:
                failures.append("the second run asked for consent again")
            g.ok("shot " + os.path.join(shots, "levels-second-run.png"))
            red = [n for n, b in level_buttons(s).items()
                   if not b or b["sprite"] != "UI/level_solved"]
            if red:
                failures.append("second run: levels %s are not green" % red)
            if g.close() != 0:
                failures.append("the second run did not end cleanly")
    except (AssertionError, RuntimeError) as e:
        failures.append(str(e))
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return report(failures, won, LEVELS, shots)


if __name__ == "__main__":
    sys.exit(main())
