"""The brick breaker played from `state`: aim a drag towards a brick, let go, wait for the
volley to end (calling the balls back when one drags on), until the field is clear."""
import math
import re

PANEL = "Canvas/Game/gameScene/types/breakBricksControl"
BOARD = PANEL + "/playArea/stage/boardBrick/"
BALL = re.compile(re.escape(PANEL + "/playArea/stage/ballT/") + r"\d+$")
RECALL = PANEL + "/downBt"


def centre(n):
    x, y, w, h = n["rect"]
    return x + w / 2, y + h / 2


def look(g):
    """The state, the visible balls, the standing bricks as (hits left, centre), and whether
    the recall button is up."""
    s = g.state()
    balls = [n for n in s["nodes"] if BALL.match(n["path"])]
    bricks = [(int(n["text"]), centre(n)) for n in s["nodes"]
              if n["path"].startswith(BOARD) and n["path"].endswith("/countLife")]
    recall = g.node(RECALL, s) is not None
    return s, balls, bricks, recall


def aim_at(ball, target, rng):
    """A point towards the target (a little off it), kept within 75 degrees of straight up."""
    bx, by = ball
    tx, ty = target[0] + rng.uniform(-30, 30), target[1] + rng.uniform(-10, 10)
    dx, dy = tx - bx, by - ty  # dy > 0: above the ball
    angle = math.degrees(math.atan2(dx, max(dy, 1.0)))
    angle = max(-75.0, min(75.0, angle))
    r = 300
    return bx + r * math.sin(math.radians(angle)), by - r * math.cos(math.radians(angle))


def clear_field(g, rng, max_volleys, recall_after=12.0):
    """Shoots volleys until the level is won or max_volleys are spent; (won, volleys, recalls)."""
    volleys, recalls = 0, 0
    while volleys < max_volleys:
        s, balls, bricks, recall = look(g)
        if s["result"] or not bricks:
            return True, volleys, recalls
        assert len(balls) == 1 and not recall, (len(balls), recall)
        ball = centre(balls[0])
        # Mostly the weakest brick, now and then any: spreads the hits.
        bricks.sort()
        target = bricks[0][1] if rng.random() < 0.7 else rng.choice(bricks)[1]
        x, y = aim_at(ball, target, rng)
        g.ok(f"drag {ball[0]:.1f} {ball[1] - 120:.1f} {x:.1f} {y:.1f} 6")
        volleys += 1
        waited = 0.0
        while True:
            g.ok("wait 0.5")
            waited += 0.5
            s, balls, bricks, recall = look(g)
            if s["result"] or not bricks:
                return True, volleys, recalls
            if not recall and len(balls) == 1 and waited >= 1.0:
                break  # every ball is down; the last ones have slid over
            if recall and waited >= recall_after:
                g.tap_node(RECALL, s)
                recalls += 1
                g.ok("wait 0.5")
    return False, volleys, recalls
