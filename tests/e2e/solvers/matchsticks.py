"""Matchstick equations read from `state` (which slots hold a lit matchstick) and a search over
moves for the ones that make the equation true.

Slots 1-7, 8-14 and 15-21 are the three digits' segments, 22 the operator's lying bar and 23
its upright bar. Segments by slot minus 7 times the cell: 1 upper left, 2 lower left, 3 bottom,
4 lower right, 5 upper right, 6 top, 7 middle."""
import re

PANEL = "Canvas/Game/gameScene/types/matchPuzzleScr/"
SLOT = re.compile(re.escape(PANEL) + r"(\d+)$")
UPRIGHT = {1, 2, 4, 5}
# The seven-segment digits as a player reads them, with the variants of 1, 6, 7 and 9 a player
# may also meet.
DIGITS = {
    frozenset({1, 2, 3, 4, 5, 6}): 0,
    frozenset({4, 5}): 1,
    frozenset({1, 2}): 1,
    frozenset({1, 2, 4, 5}): 11,  # two ones side by side
    frozenset({6, 5, 7, 2, 3}): 2,
    frozenset({6, 5, 7, 4, 3}): 3,
    frozenset({1, 7, 5, 4}): 4,
    frozenset({6, 1, 7, 4, 3}): 5,
    frozenset({6, 1, 7, 2, 3, 4}): 6,
    frozenset({1, 7, 2, 3, 4}): 6,
    frozenset({6, 5, 4}): 7,
    frozenset({1, 6, 5, 4}): 7,
    frozenset({1, 2, 3, 4, 5, 6, 7}): 8,
    frozenset({6, 1, 5, 7, 4, 3}): 9,
    frozenset({6, 1, 5, 7, 4}): 9,
}


def upright(slot):
    return slot == 23 or (slot <= 21 and (slot - 1) % 7 + 1 in UPRIGHT)


def read_lit(s):
    """The slots holding a lit matchstick."""
    lit = set()
    for n in s["nodes"]:
        m = SLOT.match(n["path"])
        if m and n["image"]:
            lit.add(int(m.group(1)))
    return frozenset(lit)


def read_limit(s):
    """The move limit from the instruction, "Move 2 match to fix the equation"."""
    for n in s["nodes"]:
        if n["path"] == PANEL + "t":
            return int(re.search(r"\d+", n["text"]).group())
    raise AssertionError("no instruction")


def equation(lit):
    """(a, op, b, c) as the matchsticks read, or None when a cell or the operator reads nothing."""
    digits = []
    for cell in range(3):
        segs = frozenset(k - 7 * cell for k in lit if 7 * cell < k <= 7 * cell + 7)
        if segs not in DIGITS:
            return None
        digits.append(DIGITS[segs])
    op = {frozenset({22}): "-", frozenset({22, 23}): "+"}.get(lit & {22, 23})
    if op is None:
        return None
    return digits[0], op, digits[1], digits[2]


def text(lit):
    """The equation as it reads, "9 + 2 = 8", with "?" for what reads nothing."""
    eq = equation(lit)
    return "%d %s %d = %d" % eq if eq else "?"


def after(lit, plan):
    """The lit slots once the moves (from, to) of plan are made."""
    lit = set(lit)
    for a, b in plan:
        lit.discard(a)
        lit.add(b)
    return frozenset(lit)


def true(eq):
    if eq is None:
        return False
    a, op, b, c = eq
    return (a + b if op == "+" else a - b) == c


def solutions(start, limit):
    """Every list of at most `limit` moves (from, to) that makes the equation true, fewest moves
    first. A move takes a lit matchstick onto an empty slot of its own orientation."""
    slots = range(1, 24)
    found, seen = [], {start}
    level = [(start, [])]
    for _ in range(limit):
        nxt = []
        for lit, path in level:
            for a in sorted(lit):
                for b in slots:
                    if b in lit or upright(a) != upright(b):
                        continue
                    after = (lit - {a}) | {b}
                    if after in seen:
                        continue
                    seen.add(after)
                    moves = path + [(a, b)]
                    if true(equation(after)):
                        found.append(moves)
                    nxt.append((after, moves))
        level = nxt
    return found
