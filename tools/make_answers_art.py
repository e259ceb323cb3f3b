#!/usr/bin/python3
"""Draw the artwork of the answer puzzles (number, picture choice, word, differences).

Run from anywhere:  /usr/bin/python3 tools/make_answers_art.py
Writes assets/Answers/*.png and a contact sheet to /tmp/answers_contact.png for a quick
look (not part of the game). Nothing random: every run draws the same pictures.

The cards are drawn at the size they are shown at, so their rounded corners stay round
(the shell's UI/frame is made for the 640x560 number riddles only).
"""

import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (  # noqa: E402
    INDIGO,
    ORANGE,
    TEAL,
    WHITE,
    Canvas,
    contact_strip,
    darken,
    indexed,
    mix,
    rgba,
    soft_card,
    subtract,
)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Answers")

made = []


def save(img, name):
    os.makedirs(OUT, exist_ok=True)
    clear = Image.new("RGBA", img.size, (0, 0, 0, 0))
    img = Image.composite(img, clear, img.getchannel("A").point(lambda v: 255 if v else 0))
    indexed(img).save(os.path.join(OUT, name), optimize=True)
    made.append((name, img))


PAD = 24  # room for the card's shadow, so it fades out inside the picture


def card(pw, ph, border):
    """A white card with a soft shadow and a thin mat line around a pw x ph picture with
    `border` of card showing around it. The picture's centre is the image's centre."""
    w, h = pw + 2 * (border + PAD), ph + 2 * (border + PAD)
    cv = Canvas(w, h)
    box = (PAD, PAD, w - PAD, h - PAD)
    body = soft_card(cv, box, 28, WHITE, (244, 240, 232))
    mat = cv.rrect((PAD + border - 3, PAD + border - 3, w - PAD - border + 3, h - PAD - border + 3), 20)
    cv.paint(subtract(cv.grow(mat, 1.4), mat), rgba(mix(TEAL, WHITE, 0.55), 200))
    cv.paint(subtract(body, cv.shrink(body, 2)), rgba(mix(INDIGO, WHITE, 0.5), 120))
    return cv.result()


def display_wide():
    """The letter display: as wide as fourteen letters, same look as UI/display."""
    w, h = 640, 110
    cv = Canvas(w, h)
    outer = cv.rrect((6, 6, w - 6, 100), 24)
    cv.paint(cv.shift(outer, 0, 2.5), rgba(WHITE, 150))
    cv.paint(outer, mix(INDIGO, TEAL, 0.5))
    well = cv.rrect((11, 11, w - 11, 95), 20)
    cv.paint(well, cv.vgrad([(0, (226, 232, 240)), (1, (250, 252, 255))], 11, 95))
    cv.inner_shadow(well, dy=6, blur=5, alpha=110)
    return cv.result()


def ring():
    """The found mark of a difference: a bold orange ring with white edges, readable
    on light and dark parts of a picture alike."""
    s = 120
    cv = Canvas(s, s)
    c, r = s / 2, 46
    cv.shadow(cv.ring(c, c, r, 14), dy=2, blur=3, alpha=110)
    cv.paint(cv.ring(c, c, r, 18), WHITE)
    cv.paint(cv.ring(c, c, r, 11), ORANGE)
    cv.paint(cv.ring(c, c, r - 2.5, 3), rgba(darken(ORANGE, 0.2), 160))
    return cv.result()


def contact_sheet(path):
    contact_strip(made, path, (90, 110, 150), sizes=True)


def main():
    save(card(640, 360, 12), "card_choice.png")  # question picture
    save(card(640, 440, 12), "card_word.png")  # word riddle
    save(card(560, 360, 8), "card_diff.png")  # difference picture
    save(display_wide(), "display_wide.png")
    save(ring(), "ring.png")
    contact_sheet("/tmp/answers_contact.png")
    print(f"wrote {len(made)} images to {OUT}; contact sheet /tmp/answers_contact.png")


if __name__ == "__main__":
    main()
