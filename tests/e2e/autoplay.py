#!/usr/bin/python3
"""Plays all fifty levels in order on the real binary, from a fresh data folder, the way a player
does: taps and drags only, reading nothing but `state`; then everything past them.

Home, Play, level 1, then each level's Next. Every kind is solved from what the screen shows:
the counts, cells, blocks, pieces, tiles and bricks as `state` lists them; the number and letter
riddles through the hint board's video (watch it, read the answer it shows, type it); the picture
choice by trying the pictures in turn until no wrong mark comes; the differences by tapping the
pictures all over on a grid finer than a hot spot. Pop-ups on the way (the consent prompt, the
rating pop-up, ads) are answered as they come. On the first level of each kind the top bar's
undo and restart each follow a move and must put the board back; after level 10 the home
screen's Continue must open level 11; the fiftieth win must bring the finale, once.

After the fifty: one level of every kind with a step hint is won again by hints alone (hint,
Watch, the video, the step it shows made by hand, until won); one puzzle of every kind and grade
"More puzzles" lists, and the daily puzzle from home, are solved from the screen. Afterwards
"stat1" to "stat50" must be 1, and a second run on the same folder must show fifty green level
buttons and every more.*, daily.*, hints<N> and best.* key as the first run left it.

    autoplay.py BINARY [--shots DIR] [--seed N] [--ads-fill F] [--require-round]

Continue, restart, undo, the finale and the hints and best keys missing from a build are skipped
with a "skipped: ... not in this build" line; --require-round makes each a failure.
DIR (default: a new temporary folder, printed) gets NN-start.png and NN-win.png of every level,
NN-hints-win.png, more-*.png and daily-win.png, the first interstitial and video (ad-*.png), the
finale and the second run's level list.
Exit status 0 when every level was won and kept, 1 on any failure (each named).
"""
import argparse
import datetime
import os
import random
import re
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
HOME = GAME + "/homeScene/"
MORE = GAME + "/moreScene/list/"
RESTART = SCREEN + "restartBt"
UNDO = SCREEN + "undoBt"
CONTINUE = HOME + "continueBt"
FINALE = GAME + "/finaleScene"
PANELS = {0: "enterNumber", 1: "matchPuzzleScr", 2: "choseImageScr", 3: "wordsScr",
          4: "sudokuPuzzle", 5: "lightUpScr", 6: "moveBlocks", 7: "findDifference",
          8: "blockPz", 9: "mahjongsControl", 10: "breakBricksControl"}
# One level of each kind whose hint is a step, to be won by hints alone.
HINT_LEVELS = {1: 3, 4: 12, 5: 13, 6: 16, 8: 18, 9: 19}
# Settings keys of the generated puzzles, the daily one and the level flow, which a restart of
# the game must keep.
# Continue is taken after this level, to open the next.
CONTINUE_AFTER = 10
RESTART_KINDS = {0, 1, 3, 4, 5, 6, 8, 9, 10}
UNDO_KINDS = {1, 4, 5, 6, 8, 9}
NEW_KEYS = re.compile(r"^(more\.|daily\.|hints\d+$|best\.)")
KINDS = {0: "number answer", 1: "matchsticks", 2: "picture choice", 3: "letter word",
         4: "sudoku", 5: "lights", 6: "wood blocks", 7: "differences", 8: "block fitting",
         9: "tiles", 10: "bricks"}


class Round:
    """What another part of the game adds in this round (Continue, restart, undo, the finale):
    absent from a build, it is skipped with a line, or a failure with --require-round."""

    def __init__(self, require, failures):
        self.require, self.failures, self.said = require, failures, set()

    def absent(self, what):
        if what in self.said:
            return
        self.said.add(what)
        if self.require:
            self.failures.append("%s is not in this build" % what)
        else:
            print("skipped: %s not in this build" % what, flush=True)


def visible(s, path):
    return next((n for n in s["nodes"] if n["path"] == path), None)


def under(s, prefix):
    return [n for n in s["nodes"] if n["path"].startswith(prefix)]


def ad_nodes(s):
    return [n for n in s["nodes"] if n["path"] == AD or n["path"].startswith(AD + "/")]


class Bot:
    def __init__(self, g, shots, rng, round_=None):
        self.g, self.shots, self.rng = g, shots, rng
        self.consents = 0  # consent prompts answered
        self.ads_closed = 0  # interstitials closed, videos skipped
        self.videos = 0  # videos watched to their reward
        self.ads_seen = set()
        self.later = 0  # rating pop-ups put off
        self.finales = 0
        self.round = round_ or Round(False, [])
        self.tools_tried = set()  # kinds whose restart and undo have been tried
        self.tools_used = []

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

    # --- the top bar's restart and undo ---------------------------------------------------

    def board_now(self, kind, s):
        """What a move changes on the kind's board, as the screen shows it."""
        if kind == 0:
            return visible(s, TYPES + "enterNumber/display/resultTex")["text"]
        if kind == 1:
            return matchsticks.read_lit(s)
        if kind == 3:
            return visible(s, TYPES + "wordsScr/display/res")["text"]
        if kind == 4:
            return tuple(sudoku.read_board(s)[0])
        if kind == 5:
            return tuple(n["sprite"] for n in under(s, lights.GRID) if n["name"] == "bg"
                         and "/lamp" in n["path"])
        if kind == 6:
            return tuple(woodblocks.Board(self.g).cells)
        if kind == 8:
            return tuple(p["tag"] for _, p in sorted(blockfit.Board(s).pieces.items()))
        if kind == 9:
            return frozenset(tiles.board(s))
        if kind == 10:
            return (tuple(n["text"] for n in under(s, bricks.BOARD) if n["name"] == "countLife"),
                    bool(visible(s, bricks.PANEL + "/playArea/stage/hint")))
        return None

    def one_move(self, kind, s):
        """One move of the kind, whatever it leads to."""
        g = self.g
        if kind == 0:
            g.tap_node(TYPES + "enterNumber/keys/digit1", s)
        elif kind == 1:
            lit = matchsticks.read_lit(s)
            a = min(x for x in lit if x < 22)
            b = min(x for x in range(1, 22) if x not in lit
                    and matchsticks.upright(x) == matchsticks.upright(a))
            self.drag_match(s, a, b)
        elif kind == 3:
            g.tap_node(TYPES + "wordsScr/str/letter0", s)
        elif kind == 4:
            values, cells = sudoku.read_board(s)
            g.tap_node(sudoku.CELL % cells[0], s)
            g.tap(sudoku.pad_key(s, 1))
        elif kind == 5:
            g.tap_node(lights.GRID + "lamp0_0", s)
        elif kind == 6:
            board = woodblocks.Board(g)
            i, to, _ = next(woodblocks.moves(tuple(board.cells)))
            woodblocks.drag_block(g, board, i, to)
        elif kind == 8:
            b = blockfit.Board(s)
            shapes = [b.offsets(k) for k in sorted(b.pieces)]
            cover = blockfit.solve(b.free(), shapes, b.columns, b.rows)
            blockfit.drop(g, 0, blockfit.centre(b.cells[cover[0]]))
        elif kind == 9:
            for rect in tiles.free_pair(s):
                g.ok("tap %.1f %.1f" % centre({"rect": rect}))
            g.ok("wait 0.6")
        elif kind == 10:
            ball = centre(next(n for n in s["nodes"] if bricks.BALL.match(n["path"])))
            g.ok("drag %.1f %.1f %.1f %.1f 6" % (ball[0], ball[1] - 120, ball[0] + 40,
                                                 ball[1] - 400))
            g.ok("wait 1")
        g.ok("wait 0.3")

    def try_tool(self, kind, button, s):
        """A move, then the top bar's button: the board must be back as it was before the move."""
        g = self.g
        start = self.board_now(kind, s)
        self.one_move(kind, s)
        s = g.state()
        moved = self.board_now(kind, s)
        assert moved != start, "the move changed nothing on the board"
        node = visible(s, button)
        assert node and node["button"]["interactable"], "%s is not usable after a move" % button
        g.tap(node)
        g.ok("wait %s" % (3.5 if kind == 9 else 0.5))
        s = self.popups()
        back = self.board_now(kind, s)
        assert back == start, "%s left the board as %s, not %s" % (button, back, start)
        return s

    def top_bar_tools(self, kind, s):
        """Restart and undo, once on the first level of each kind that has them."""
        if kind in self.tools_tried:
            return s
        self.tools_tried.add(kind)
        for button, kinds, what in ((UNDO, UNDO_KINDS, "undo"),
                                    (RESTART, RESTART_KINDS, "restart")):
            if kind not in kinds:
                continue
            if not visible(s, button):
                self.round.absent("the %s button (%s)" % (what, button))
                continue
            s = self.try_tool(kind, button, s)
            self.tools_used.append("%s on %s" % (what, KINDS[kind]))
        return s

    # --- step hints: a paid hint shows one move, the bot makes it ----------------------------

    def hint_step(self, kind):
        """Pays for one hint and makes the move it shows, as a player would. True once the move
        made was the last one (a check or OK pressed, or the board left with nothing to do)."""
        s = self.watch_hint()
        return {1: self.matchsticks_step, 4: self.sudoku_step, 5: self.lights_step,
                6: self.wood_blocks_step, 8: self.block_fitting_step,
                9: self.tiles_step}[kind](s)

    def matchsticks_step(self, s):
        g, p = self.g, matchsticks.PANEL
        if visible(s, p + "checkBt/glow"):
            g.tap_node(p + "checkBt", s)
            return True
        if visible(s, p + "revertBt/glow"):
            g.tap_node(p + "revertBt", s)
            return False
        glow = [n for n in s["nodes"] if n["path"].startswith(p) and n["name"] == "glow"]
        target = [n for n in s["nodes"] if n["path"].startswith(p) and n["name"] == "slot"
                  and n["sprite"] == "Matchsticks/slot_target"]
        assert len(glow) == 1 and len(target) == 1, \
            "the hint marks %d matchsticks and %d slots" % (len(glow), len(target))
        a, b = (n["path"].rsplit("/", 2)[1] for n in (glow[0], target[0]))
        self.drag_match(s, int(a), int(b))
        lit = matchsticks.read_lit(g.state())
        assert int(b) in lit and int(a) not in lit, "the hinted move %s -> %s did not land" % (a, b)
        return False

    def drag_match(self, s, a, b):
        p = matchsticks.PANEL
        na, nb = visible(s, p + str(a)), visible(s, p + str(b))
        x1, y1 = centre(na)
        if a == 22:  # the upright bar lies over the lying one's middle
            x1 = na["rect"][0] + na["rect"][2] * 0.15
        x2, y2 = centre(nb)
        self.g.ok("drag %.1f %.1f %.1f %.1f 12" % (x1, y1, x2, y2))

    def sudoku_step(self, s):
        # The hint fills its cell itself; OK stays the player's once no blank is empty.
        values, cells = sudoku.read_board(s)
        if all(values[k] for k in cells):
            self.g.tap_node(sudoku.PANEL + "okBt", s)
            return True
        return False

    def lights_step(self, s):
        g = self.g
        if visible(s, lights.P + "checkBt/glow"):
            g.tap_node(lights.P + "checkBt", s)
            return True
        rings = [n for n in under(s, lights.GRID) if n["name"] == "hintRing"]
        assert len(rings) == 1, "the hint rings %d lamps" % len(rings)
        g.tap_node(rings[0]["path"].rsplit("/", 1)[0], s)
        return False

    def wood_blocks_step(self, s):
        board = woodblocks.Board(self.g)
        arrows = [i for i, n in enumerate(board.nodes) if visible(s, n["path"] + "/hint")]
        goal = visible(s, woodblocks.PANEL + "/board/hintGoal")
        assert len(arrows) == 1 and goal, "the hint shows %d arrows, goal %s" % (
            len(arrows), bool(goal))
        i = arrows[0]
        x, y, w, h = goal["rect"]
        pitch = board.pitch
        if woodblocks.horizontal(board.cells[i]):
            to = board.cell_at((x + pitch / 2, y + h / 2))[0]
        else:
            to = board.cell_at((x + w / 2, y + h - pitch / 2))[1]
        woodblocks.drag_block(self.g, board, i, to)
        after = woodblocks.Board(self.g)
        red = after.cells[0][0] == after.target[0] + woodblocks.SIDE * after.target[1]
        assert red or after.cells[i] == woodblocks.slide(board.cells[i], to), \
            "block %d did not slide to %d" % (i, to)
        return red

    def block_fitting_step(self, s):
        g = self.g
        marks = sorted((n for n in s["nodes"] if re.match(re.escape(blockfit.P + "/hint/") +
                                                          r"\d+$", n["path"])),
                       key=lambda n: int(n["name"]))
        assert marks, "the hint marks no cells"
        b = blockfit.Board(s)
        colour = marks[0]["color"][:3]
        if colour == [255, 255, 255]:  # a placed piece in the way: take it back to the tray
            spot = centre(marks[0])
            k = next(k for k, piece in b.pieces.items() if piece["tag"] == "placed" and any(
                abs(centre(c)[0] - spot[0]) < 20 and abs(centre(c)[1] - spot[1]) < 20
                for c in [piece["ori"]] + piece["others"]))
            x, y = centre(b.pieces[k]["ori"])
            g.ok("drag %.1f %.1f %.1f %.1f 8" % (x, y, 360, 1250))
            return False
        k = next(k for k, piece in b.pieces.items()
                 if piece["tag"] == "tray" and piece["ori"]["color"][:3] == colour)
        blockfit.drop(g, k, centre(marks[0]))
        placed = blockfit.Board(g.state())
        assert placed.pieces[k]["tag"] == "placed", "piece %d was not placed" % k
        return not placed.free()

    def tiles_step(self, s):
        g = self.g
        lit = [n for n in s["nodes"] if n["path"].startswith(tiles.PANEL)
               and n["name"] == "igb" and n["color"] == [255, 199, 64, 255]]
        assert len(lit) == 2, "the hint lights %d tiles" % len(lit)
        for n in lit:
            g.tap_node(n["path"].rsplit("/", 1)[0])
        g.ok("wait 0.6")  # the pair shrinks away
        return not tiles.board(g.state())

    def win_by_hints(self, lv):
        """Plays the open level by step hints alone; returns how many were paid for."""
        g = self.g
        s = self.popups()
        kind = s["type"]
        g.ok("wait %s" % (3.5 if kind == 9 else 0.5))
        paid = 0
        for paid in range(1, 61):
            if self.hint_step(kind):
                break
        else:
            raise AssertionError("not won after %d hints" % paid)
        self.won(lv, name="%02d-hints-win.png" % lv)
        return paid

    # --- one level ----------------------------------------------------------------------------

    def play(self, lv):
        """Plays the open level; returns what was done (raises AssertionError)."""
        g = self.g
        s = self.popups()
        assert s["screen"] == "game" and s["lv"] == lv, (s["screen"], s["lv"])
        assert s["title"] == "Lv. %d" % lv, s["title"]
        kind = s["type"]
        if not under(s, TYPES + PANELS[kind] + "/"):
            raise AssertionError("the %s panel shows nothing" % KINDS[kind])
        g.ok("wait %s" % (3.5 if kind == 9 else 0.5))  # tiles grow in one by one
        s = self.popups()
        self.shot("%02d-start.png" % lv)
        s = self.top_bar_tools(kind, s)
        how = self.solve(s)
        self.won(lv)
        return "%s: %s" % (KINDS[kind], how)

    def solve(self, s):
        """Solves the open puzzle with its kind's solver; says how."""
        return {0: self.number_answer, 1: self.matchsticks_, 2: self.picture_choice,
                3: self.letter_word, 4: self.sudoku_, 5: self.lights_, 6: self.wood_blocks,
                7: self.differences, 8: self.block_fitting, 9: self.tiles_,
                10: self.bricks_}[s["type"]](s)

    def won(self, lv, key=None, want=1, name=None):
        """Waits for the win: an ad first if one comes, the save (settings[key] reaching want;
        a level's "stat" key by default), then the result panel (or the finale)."""
        g = self.g
        key = key or "stat%d" % lv
        wants = want if isinstance(want, tuple) else (want,)
        name = name or "%02d-win.png" % lv
        shot = False
        for _ in range(300):  # 30 s of game time
            s = g.state()
            if ad_nodes(s):
                s = self.close_ad(s, watch=False)
            if s["settings"].get(key) in wants and not shot:
                if visible(s, RIGHT):
                    g.ok("wait 0.4")  # the right mark grown over the solved board
                self.shot(name)
                shot = True
                continue
            if s["result"] or under(s, FINALE):
                assert shot and s["settings"].get(key) in wants, "result panel before the save"
                return s
            g.ok("wait 0.1")
        raise AssertionError("not won: result %s, %s %s (wanted %s)" % (
            s["result"], key, s["settings"].get(key), want))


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


def play_in_order(bot, last, failures, won, first=1):
    """From the open level `first` to `last`, each by its result panel's Next; a level that
    cannot be won is left by the back button and the next one opened from the list."""
    g = bot.g
    for lv in range(first, last + 1):
        try:
            print("level %2d  %s" % (lv, bot.play(lv)), flush=True)
            won.append(lv)
            s = g.state()
            if finale_shown(s):
                finale(bot, s, lv, failures)
                return
            g.tap_node(GAME + "/resultP/nextBt", s)
            continue
        except AssertionError as e:
            failures.append("level %d: %s" % (lv, e))
            print("level %2d  FAILED: %s" % (lv, e), flush=True)
        s = to_level_list(bot)
        if lv < last:
            g.tap_node(LIST % (lv + 1), s)


def finale_shown(s):
    return any("finale" in n["path"] for n in s["nodes"])


def finale(bot, s, lv, failures):
    """The game's end: once, when no level is left unsolved; its Home leads home."""
    g = bot.g
    bot.finales += 1
    if any(s["settings"].get("stat%d" % n) != 1 for n in range(1, LEVELS + 1)):
        failures.append("the finale came at level %d with levels unsolved" % lv)
    figure = visible(s, FINALE + "/card/levels")
    if not figure or figure["text"] != "%d / %d" % (LEVELS, LEVELS):
        failures.append("the finale's levels figure reads %s" % (figure and figure["text"]))
    g.ok("wait 0.5")
    bot.shot("finale.png")
    home = next((n for n in s["nodes"] if "finale" in n["path"] and n["name"] == "homeBt"), None)
    if home is None:
        failures.append("the finale has no Home button")
        return
    g.tap(home)
    g.ok("wait 0.5")
    bot.shot("home-complete.png")


def continue_to(bot, lv):
    """The home screen's Continue, which must open the first unsolved level, lv; without it in
    the build, the level list's button does the same."""
    g = bot.g
    s = to_home(bot)
    if not visible(s, CONTINUE):
        bot.round.absent("the home screen's Continue (%s)" % CONTINUE)
        s = open_list(bot)
        g.tap_node(LIST % lv, s)
        return
    count = next((n for n in under(s, HOME) if n["text"] and re.search(r"\d+ / 50", n["text"])),
                 None)
    solved = sum(1 for n in range(1, LEVELS + 1) if s["settings"].get("stat%d" % n) == 1)
    if count is None or "%d / %d" % (solved, LEVELS) not in count["text"]:
        bot.round.failures.append("home shows %r for %d levels solved" % (
            count and count["text"], solved))
    g.tap_node(CONTINUE, s)
    s = bot.popups()
    assert s["screen"] == "game" and s["lv"] == lv, "Continue opened %s %s, not level %d" % (
        s["screen"], s["lv"], lv)


def to_home(bot):
    """From wherever the bot is, back to the home screen by the buttons a player would use."""
    g = bot.g
    for _ in range(6):
        s = bot.popups()
        if s["screen"] == "home" and not under(s, FINALE):
            return s
        for button in (FINALE + "/homeBt", GAME + "/resultP/mainBt", GAME + "/backBt"):
            if visible(s, button):
                g.tap_node(button, s)
                break
        g.ok("wait 1")
    raise AssertionError("cannot get back to the home screen")


def win_by_hints(bot, failures):
    """One level of every kind with a step hint, won by its hints alone, from the level list."""
    g = bot.g
    for kind, lv in HINT_LEVELS.items():
        try:
            s = to_home(bot)
            s = open_list(bot)
            g.tap_node(LIST % lv, s)
            s = bot.popups()
            assert s["type"] == kind, "level %d is a %s" % (lv, KINDS[s["type"]])
            print("hints   %2d  %s won by %d hints" % (lv, KINDS[kind], bot.win_by_hints(lv)),
                  flush=True)
        except AssertionError as e:
            failures.append("level %d by hints: %s" % (lv, e))
            print("hints   %2d  FAILED: %s" % (lv, e), flush=True)


def generated_buttons(s):
    """(panel, grade, button) of every grade the generated puzzles' screen lists."""
    out = []
    for n in under(s, MORE):
        parts = n["path"][len(MORE):].split("/")
        if len(parts) == 2 and n["button"] is not None:
            out.append((parts[0], parts[1], n))
    return out


def play_generated(bot, failures):
    """Home, "More puzzles", and one puzzle of every kind and grade listed there, each solved
    from the screen; the grade's count must go up by one."""
    g = bot.g
    s = to_home(bot)
    g.tap_node(HOME + "moreBt", s)
    g.ok("wait 1")
    s = bot.popups()
    grades = generated_buttons(s)
    if not grades:
        failures.append("the generated puzzles' screen lists no grade")
    for panel, grade, _ in grades:
        label = "%s %s" % (panel, grade)
        key = "more.%s.%s" % (panel, grade)
        try:
            s = bot.popups()
            assert s["screen"] == "more", "screen %s, not the generated puzzles'" % s["screen"]
            before = s["settings"].get(key, 0)
            g.tap_node(MORE + panel + "/" + grade, s)
            g.ok("wait %s" % (3.5 if panel == PANELS[9] else 0.5))
            s = bot.popups()
            assert s["screen"] == "game" and s["puzzle"] == "more" and s["lv"] == 0, \
                (s["screen"], s["puzzle"], s["lv"])
            assert PANELS[s["type"]] == panel, "a %s opened" % KINDS[s["type"]]
            bot.shot("more-%s-%s-start.png" % (panel, grade))
            how = bot.solve(s)
            bot.won(0, key=key, want=before + 1, name="more-%s-%s-win.png" % (panel, grade))
            print("more    %s (%s): %s" % (label, s["title"], how), flush=True)
            g.tap_node(GAME + "/resultP/mainBt")
            g.ok("wait 1")
            s = bot.popups()
            count = visible(s, MORE + panel + "/" + grade + "/count")
            want = "%d solved" % (before + 1)
            assert count and count["text"] == want, "its count reads %r, not %r" % (
                count and count["text"], want)
        except AssertionError as e:
            failures.append("generated %s: %s" % (label, e))
            print("more    %s FAILED: %s" % (label, e), flush=True)
            to_home(bot)
            g.tap_node(HOME + "moreBt")
            g.ok("wait 1")
    return len(grades)


def play_daily(bot, failures):
    """The daily puzzle from the home screen: solved, it counts today and a streak."""
    g = bot.g
    try:
        s = to_home(bot)
        line = visible(s, HOME + "dailyBt/line")
        assert line, "the home screen shows no daily puzzle"
        # The game reads the real date: a run across midnight may count either day.
        day_before = (datetime.date.today() - datetime.date(1970, 1, 1)).days
        g.tap_node(HOME + "dailyBt", s)
        g.ok("wait 3.5")  # tiles, if the day's kind is tiles, grow in
        s = bot.popups()
        assert s["screen"] == "game" and s["puzzle"] == "daily", (s["screen"], s["puzzle"])
        how = bot.solve(s)
        day_after = (datetime.date.today() - datetime.date(1970, 1, 1)).days
        s = bot.won(0, key="daily.last", want=(day_before, day_after), name="daily-win.png")
        streak = s["settings"].get("daily.streak")
        assert streak and streak >= 1, "daily.streak is %s after a win" % streak
        print("daily   %s (%s was %r): %s, streak %d" % (s["title"], "its line", line["text"],
                                                        how, streak), flush=True)
        s = to_home(bot)
        line = visible(s, HOME + "dailyBt/line")
        if (datetime.date.today() - datetime.date(1970, 1, 1)).days != s["settings"]["daily.last"]:
            print("daily   a new day began since the win: its home line is not today's",
                  flush=True)
        else:
            assert line and line["text"].startswith("Solved today"), \
                "after the win the daily line reads %r" % (line and line["text"])
    except AssertionError as e:
        failures.append("daily puzzle: %s" % e)
        print("daily   FAILED: %s" % e, flush=True)


def new_keys(s):
    return {k: v for k, v in s["settings"].items() if NEW_KEYS.match(k)}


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
    ap.add_argument("--require-round", action="store_true",
                    help="fail, rather than skip, when Continue, restart, undo or the finale "
                    "is missing")
    args = ap.parse_args()
    shots = args.shots or tempfile.mkdtemp(prefix="fifty-autoplay-")
    os.makedirs(shots, exist_ok=True)
    print("autoplay: screenshots in", shots, flush=True)
    data = tempfile.mkdtemp(prefix="fifty-autoplay-data-")
    failures, won = [], []
    round_ = Round(args.require_round, failures)
    kept = {}
    try:
        with Game(args.binary, seed=args.seed, data_dir=data, ads=True,
                  extra=("--ads-fill", args.ads_fill)) as g:
            bot = Bot(g, shots, random.Random(args.seed), round_)
            g.ok("wait 0.5")
            s = open_list(bot)
            if bot.consents != 1:
                failures.append("a fresh start showed %d consent prompts, not 1" % bot.consents)
            fresh = [n for n, b in level_buttons(s).items()
                     if not b or b["sprite"] != "UI/level_open"]
            if fresh:
                failures.append("fresh list: levels %s are not open buttons" % fresh)
            g.tap_node(LIST % 1, s)
            play_in_order(bot, CONTINUE_AFTER, failures, won)
            continue_to(bot, CONTINUE_AFTER + 1)
            play_in_order(bot, LEVELS, failures, won, first=CONTINUE_AFTER + 1)
            s = bot.popups()
            if bot.finales > 1:
                failures.append("the finale came %d times" % bot.finales)
            elif not bot.finales:
                round_.absent("the finale (a node named finale)")
            elif s["screen"] != "home" or visible(s, CONTINUE):
                failures.append("after the finale: screen %s, Continue %s" % (
                    s["screen"], bool(visible(s, CONTINUE))))
            unsaved = [n for n in range(1, LEVELS + 1)
                       if s["settings"].get("stat%d" % n) != 1]
            if unsaved:
                failures.append("stat is not 1 for levels %s" % unsaved)
            missing = sorted(k for k in (RESTART_KINDS | UNDO_KINDS) if k not in bot.tools_tried)
            if missing:
                failures.append("restart and undo were not tried on %s" % [KINDS[k] for k in
                                                                            missing])
            print("autoplay: top bar used: %s" % (", ".join(bot.tools_used) or "nothing"))
            win_by_hints(bot, failures)
            grades = play_generated(bot, failures)
            play_daily(bot, failures)
            s = to_home(bot)
            kept = new_keys(s)
            print("autoplay: %d videos watched to their reward, %d ads closed or skipped, "
                  "%d rating pop-ups put off, %d generated grades played"
                  % (bot.videos, bot.ads_closed, bot.later, grades))
            if g.close() != 0:
                failures.append("the game did not end cleanly")
        # A second run on the same folder: every won level's button is green, and every key of
        # the generated puzzles, the daily puzzle and the level flow is as it was left.
        with Game(args.binary, seed=args.seed, data_dir=data, ads=True,
                  extra=("--ads-fill", args.ads_fill)) as g:
            bot = Bot(g, shots, random.Random(args.seed), round_)
            g.ok("wait 0.5")
            s = bot.popups()
            after = new_keys(s)
            changed = {k: (v, after.get(k)) for k, v in kept.items() if after.get(k) != v}
            if changed:
                failures.append("keys not kept over a restart (before, after): %s" % changed)
            for family in ("more.", "daily.", "hints", "best."):
                if not any(k.startswith(family) for k in kept):
                    if family in ("hints", "best."):
                        round_.absent("the %s keys of the level flow" % family)
                    else:
                        failures.append("no %s key was written" % family)
            print("autoplay: %d keys kept over a restart: %s" % (
                len(kept) - len(changed), " ".join(sorted(kept))))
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
