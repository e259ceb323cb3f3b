// Pointer routing (hit test, clicks, drags) and grid layout.
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/tests/support.h"
#include "platform/ui.h"

namespace {
using plat::Node;
using plat::NodeRef;
using plat::Scene;
using plat::Vec2;
using ptest::Down;
using ptest::Frames;
using ptest::Move;
using ptest::Tap;
using ptest::Up;

// Two overlapping buttons, A under B; B has a label and a decoration that catches the pointer;
// a veil (an image without handlers) covers the left edge; a see-through glass covers everything.
struct Board {
  // Members are initialized in declaration order, so the scene and the click list must stay above
  // the nodes that use them, and b above its children. The click handlers capture this, so a Board
  // must not be copied or moved: the handlers would go on writing to the old object.
  Scene scene;
  std::vector<std::string> clicks;
  Node* a = plat::AddButton(scene.root(), "A", nullptr, {0, 0}, {200, 200},
                            [this] { clicks.push_back("A"); });
  Node* b = plat::AddButton(scene.root(), "B", nullptr, {50, 0}, {200, 200},
                            [this] { clicks.push_back("B"); });
  Node* label = plat::AddLabel(b, "label", "B", 40, {0, 60}, {200, 60});
  Node* deco = plat::AddImage(b, "deco", nullptr, {60, -60}, {40, 40});
  Node* veil = plat::AddImage(scene.root(), "veil", nullptr, {-90, 0}, {20, 400});
  // The lambda is called on the spot so that raycastTarget can be switched off within the member's
  // initializer. Added last, the glass lies above all the other nodes, so if it caught the pointer
  // it would be the hit at each point where a row expects another node.
  Node* glass = [this] {
    Node* g = plat::AddImage(scene.root(), "glass", nullptr, {0, 0}, {720, 1280});
    g->image->raycastTarget = false;
    return g;
  }();
};

struct HitCase {
  const char* name;
  Vec2 at;
  const char* hit;      // node the hit test finds, "" for none
  // This can differ from hit because a press on a node without handlers goes up to its ancestors.
  // The decoration is a child of B, so B clicks; the veil hangs directly under the root, so its
  // press ends there.
  const char* clicked;  // button that clicks, "" for none
};

class TopMost : public ::testing::TestWithParam<HitCase> {};

TEST_P(TopMost, TheTopMostNodeUnderThePointerTakesThePress) {
  Board t;
  const HitCase& p = GetParam();
  // HitTest works in screen coordinates, while Tap takes the world point as it is.
  Node* hit = t.scene.HitTest(plat::WorldToScreen(p.at));
  EXPECT_EQ(hit ? hit->name : "", p.hit) << p.name;
  Tap(t.scene, p.at);
  std::vector<std::string> expect;
  // An empty name leaves the expected list empty, so the row then demands that neither button
  // clicks.
  if (*p.clicked) expect.push_back(p.clicked);
  EXPECT_EQ(t.clicks, expect) << p.name;
}

// A spans x -100 to 100 and B spans -50 to 150, both with y -100 to 100. So x = -75 is A alone, 0
// is in both, and 140 is B alone. The decoration is placed relative to B: 50 + 60 gives its centre
// at (110, -60). The last row is B's exact upper right corner, so a rect includes its edges.
INSTANTIATE_TEST_SUITE_P(
    Points, TopMost,
    ::testing::Values(HitCase{"only A", {-75, 50}, "A", "A"},
                      HitCase{"A and B overlap: B is on top", {0, 0}, "B", "B"},
                      HitCase{"only B", {140, 0}, "B", "B"},
                      HitCase{"B's label catches nothing", {50, 60}, "B", "B"},
                      HitCase{"B's decoration passes the press to B", {110, -60}, "deco", "B"},
                      HitCase{"the veil blocks A beneath it", {-90, 0}, "veil", ""},
                      HitCase{"empty canvas", {0, 400}, "", ""},
                      HitCase{"edge of B", {150, 100}, "B", "B"}),
    [](const auto& i) { return ptest::Slug(i.param.name); });

TEST(Click, ReleaseOutsideTheButtonDoesNotClick) {
  struct Case {
    const char* name;
    Vec2 down, up;
    std::vector<Vec2> moves;
    std::vector<std::string> clicks;
  };
  // A click needs the press and the release on the same button; where the pointer goes in between
  // doesn't matter. The fifth row leaves B for (0, 400) and still clicks after coming back. In the
  // last row the release lands on B's child, which counts as B.
  for (const Case& c : {Case{"down and up inside", {0, 0}, {10, 10}, {}, {"B"}},
                        Case{"down inside, up outside", {140, 0}, {0, 400}, {}, {}},
                        Case{"down outside, up inside", {0, 400}, {140, 0}, {}, {}},
                        Case{"down on A, up on B", {-75, 50}, {140, 0}, {}, {}},
                        Case{"out and back in", {140, 0}, {140, 10}, {{0, 400}, {140, 5}}, {"B"}},
                        Case{"down on B, up on B's decoration", {140, 0}, {110, -60}, {}, {"B"}}}) {
    Board t;
    Down(t.scene, c.down);
    // A frame runs after each step, so the button goes through the held and moved states one at a
    // time.
    Frames(t.scene, 1);
    for (Vec2 m : c.moves) {
      Move(t.scene, m);
      Frames(t.scene, 1);
    }
    Up(t.scene, c.up);
    Frames(t.scene, 1);
    EXPECT_EQ(t.clicks, c.clicks) << c.name;
    // B must not stay pressed after a release elsewhere, nor become pressed when the press began
    // on A or on the empty canvas.
    EXPECT_FALSE(t.b->button->pressed) << c.name;
  }
}

TEST(Click, ANonInteractableOrDisabledButtonDoesNotClick) {
  enum Change { kNone, kNotInteractable, kDisabled, kInactive, kParentInactive };
  struct Case {
    const char* name;
    // A change made before the press tests whether the button accepts it; one made between tests
    // whether a button already held still clicks on release.
    Change before, between;  // applied before the press, or between press and release
    bool clicks;
  };
  // The plain row is the control: without it, a button that never clicks would pass all the other
  // rows.
  for (const Case& c :
       {Case{"plain", kNone, kNone, true}, Case{"not interactable", kNotInteractable, kNone, false},
        Case{"made not interactable while held", kNone, kNotInteractable, false},
        Case{"button disabled", kDisabled, kNone, false},
        Case{"disabled while held", kNone, kDisabled, false},
        Case{"hidden while held", kNone, kInactive, false},
        Case{"parent hidden while held", kNone, kParentInactive, false}}) {
    Scene scene;
    int clicks = 0;
    Node* panel = plat::AddPanel(scene.root(), "panel");
    Node* btn = plat::AddButton(panel, "btn", nullptr, {0, 0}, {200, 100}, [&] { ++clicks; });
    // The first two changes act on the button and leave its node active. The last two hide the
    // node or its parent; with kParentInactive the button's own flags stay unchanged, so its
    // ancestors have to count as well.
    auto apply = [&](Change ch) {
      if (ch == kNotInteractable) btn->button->interactable = false;
      if (ch == kDisabled) btn->button->enabled = false;
      if (ch == kInactive) btn->SetActive(false);
      if (ch == kParentInactive) panel->SetActive(false);
    };
    apply(c.before);
    Down(scene, {0, 0});
    // This frame handles the press before the change is applied. Without it, the "while held" rows
    // would not be sure to test a held button.
    Frames(scene, 1);
    apply(c.between);
    Up(scene, {0, 0});
    Frames(scene, 1);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.name;
  }
}

// Both buttons cover the origin and the popup is added later, so "above" wins while it is shown.
// Hiding either its grandparent or its parent must uncover "below", and showing the node again
// must bring "above" back.
TEST(HitTest, AnInactiveSubtreeIsNotHitAndThePressFallsThrough) {
  Scene scene;
  std::vector<std::string> clicks;
  plat::AddButton(scene.root(), "below", nullptr, {0, 0}, {300, 300},
                  [&] { clicks.push_back("below"); });
  Node* popup = plat::AddPanel(scene.root(), "popup", {400, 400});
  Node* inner = plat::AddPanel(popup, "inner", {400, 400});
  plat::AddButton(inner, "above", nullptr, {0, 0}, {300, 300}, [&] { clicks.push_back("above"); });
  Tap(scene, {0, 0});
  popup->SetActive(false);
  Tap(scene, {0, 0});
  popup->SetActive(true);
  // The popup is active again and still covers the point, yet "below" is expected, so a plain
  // panel without handlers lets the press through.
  inner->SetActive(false);
  Tap(scene, {0, 0});
  inner->SetActive(true);
  Tap(scene, {0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"above", "below", "below", "above"}));
}

TEST(HitTest, FollowsRotationScaleAndPivot) {
  Scene scene;
  Node* parent = scene.root()->AddChild("parent");
  parent->rect.scale = {0.5f, 0.5f};
  parent->rect.anchoredPosition = {100, 0};
  Node* n = plat::AddImage(parent, "n", nullptr, {0, 0}, {400, 200});  // 200 x 100 on screen
  n->rect.rotation = 90;                                               // now 100 wide, 200 tall
  struct Case {
    Vec2 at;
    bool hit;
  };
  // On screen the node spans x 50 to 150 and y -100 to 100. The points (100, 95) and (190, 0) tell
  // the rotation apart: unrotated, the rect would span x 0 to 200 and y -50 to 50, missing the
  // first and catching the second.
  for (Case c : {Case{{100, 0}, true}, Case{{100, 95}, true}, Case{{140, 0}, true},
                 Case{{160, 0}, false}, Case{{100, 105}, false}, Case{{190, 0}, false}})
    EXPECT_EQ(scene.HitTest(plat::WorldToScreen(c.at)) == n, c.hit) << c.at.x << "," << c.at.y;
  // Pivot at the lower-left corner: the rect grows up and right from the anchored position.
  n->rect.rotation = 0;
  n->rect.pivot = {0, 0};
  // The rect now spans x 100 to 300 and y 0 to 100. With a centred pivot it would span x 0 to 200
  // and y -50 to 50, so (90, 10) would be a hit and (290, 90) a miss.
  EXPECT_EQ(scene.HitTest(plat::WorldToScreen({110, 10})), n);
  EXPECT_EQ(scene.HitTest(plat::WorldToScreen({90, 10})), nullptr);
  EXPECT_EQ(scene.HitTest(plat::WorldToScreen({290, 90})), n);
  // Shrunk to nothing on either axis it covers no point, not every point.
  n->rect.pivot = {0.5f, 0.5f};
  // A zero scale has no inverse, so the pointer can't be mapped back into the node. The first
  // point is the node's own centre and the second is far away; both must miss.
  for (Vec2 flat : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 0}}) {
    n->rect.scale = flat;
    EXPECT_EQ(scene.HitTest(plat::WorldToScreen({100, 0})), nullptr) << flat.x << "," << flat.y;
    EXPECT_EQ(scene.HitTest(plat::WorldToScreen({-300, 500})), nullptr);
  }
  // With the parent's 0.5 the node is still 2 x 1 on screen. A check for zero scale must therefore
  // not be so coarse that it drops small nodes.
  n->rect.scale = {0.01f, 0.01f};
  EXPECT_EQ(scene.HitTest(plat::WorldToScreen({100, 0})), n) << "tiny is still there";
}

TEST(HitTest, AllListsEveryNodeThatCatchesThePointerTopMostFirst) {
  Scene scene;
  Node* board = plat::AddImage(scene.root(), "board", nullptr, {0, 0}, {400, 400});
  Node* cell = plat::AddImage(board, "cell", nullptr, {0, 0}, {100, 100});
  plat::AddLabel(cell, "label", "7", 40, {0, 0}, {100, 100});  // text alone catches nothing
  Node* ghost = plat::AddImage(board, "ghost", nullptr, {0, 0}, {100, 100});
  ghost->image->raycastTarget = false;
  Node* hidden = plat::AddImage(board, "hidden", nullptr, {0, 0}, {100, 100});
  hidden->SetActive(false);
  plat::AddImage(hidden, "under hidden", nullptr, {0, 0}, {100, 100});
  Node* elsewhere = plat::AddImage(board, "elsewhere", nullptr, {150, 150}, {50, 50});
  Node* handle = plat::AddPanel(board, "handle", {60, 60});
  // The handler does nothing, but having one makes this panel catch the pointer although it has no
  // image.
  handle->pointer.down = [](const plat::PointerEvent&) {};
  // As a later child of the root, the button lies above the board and everything inside it. It
  // spans x -30 to 70, so it covers (0, 0) but not (-45, 0).
  Node* button = plat::AddButton(scene.root(), "button", nullptr, {20, 0}, {100, 100}, [] {});
  auto names = [&](Vec2 world) {
    std::vector<std::string> out;
    for (Node* n : scene.HitTestAll(plat::WorldToScreen(world))) out.push_back(n->name);
    return out;
  };
  using Names = std::vector<std::string>;
  // Later siblings come before earlier ones and children before their parent, hence handle, cell,
  // board. The label, the ghost, the hidden image and the image under it also cover this point but
  // are left out.
  EXPECT_EQ(names({0, 0}), (Names{"button", "handle", "cell", "board"}));
  EXPECT_EQ(names({-45, 0}), (Names{"cell", "board"}));
  EXPECT_EQ(names({160, 160}), (Names{"elsewhere", "board"}));
  EXPECT_TRUE(names({300, 300}).empty());
  // The first is the one a press goes to.
  EXPECT_EQ(scene.HitTest(plat::WorldToScreen({0, 0})), button);
  EXPECT_EQ(scene.HitTestAll(plat::WorldToScreen({160, 160})).front(), elsewhere);
}

// Two thin sticks 20x60, 40 apart, on a board, widened to a finger (82); one lies rotated; a
// pop-up's veil covers the right side; a plain button sits beside the left stick.
struct WideCase {
  const char* name;
  Vec2 at;  // world
  const char* hit;
};

class Widened : public ::testing::TestWithParam<WideCase> {};

TEST_P(Widened, AThinTargetTakesTouchesRoundItNearestFirst) {
  Scene scene;
  Node* board = plat::AddImage(scene.root(), "board", nullptr, {0, 0}, {700, 400});
  // The right stick is added second and so lies above the left one. Where the widened areas
  // overlap, sibling order alone would favour the right stick, which the rows nearer the left one
  // rule out.
  for (auto [name, x] : {std::pair{"left", -20.f}, std::pair{"right", 20.f}}) {
    Node* stick = plat::AddImage(board, name, nullptr, {x, 0}, {20, 60});
    // The minimum enlarges the area that takes touches, not the picture. The left stick is drawn
    // over x -30 to -10 but takes touches over -61 to 21.
    stick->minHitSize = plat::kFingerSize;
  }
  Node* lying = plat::AddImage(board, "lying", nullptr, {-200, 0}, {20, 60});
  lying->rect.rotation = 90;
  lying->minHitSize = plat::kFingerSize;
  Node* half = plat::AddPanel(board, "half", {10, 10});
  half->rect.anchoredPosition = {100, 0};
  // The scale shrinks the small image to 10 x 10 on screen. Its touch area must still reach 41
  // from the centre; if the minimum were scaled too, it would end at 20.5 and miss the touch at y
  // = 38.
  half->rect.scale = {0.5f, 0.5f};
  Node* small = plat::AddImage(half, "small", nullptr, {0, 0}, {20, 20});
  small->minHitSize = plat::kFingerSize;
  plat::AddButton(scene.root(), "plain", nullptr, {-100, 0}, {40, 40}, [] {});
  plat::AddImage(scene.root(), "veil", nullptr, {300, 0}, {100, 400});
  // It is created after the veil but belongs to the board, so it stays beneath the veil.
  Node* far = plat::AddImage(board, "far", nullptr, {300, 0}, {20, 20});
  far->minHitSize = plat::kFingerSize;

  const WideCase& c = GetParam();
  Node* hit = scene.HitTest(plat::WorldToScreen(c.at));
  // Both sides are C strings, so EXPECT_STREQ compares the text; EXPECT_EQ would compare
  // addresses.
  EXPECT_STREQ(hit ? hit->name.c_str() : "nothing", c.hit) << c.name;
}

// At x = -11 the point is inside the left picture, which beats the right stick's widened area
// starting at -21. At x = 3 it is on neither picture: 13 from the left edge and 7 from the right
// one, so the right wins. Vertically the widened areas end at 41, so y = 38 is in and y = 50 falls
// to the board.
INSTANTIATE_TEST_SUITE_P(
    HitTest, Widened,
    ::testing::Values(
        WideCase{"on the picture", {-20, 25}, "left"},
        WideCase{"on the picture though the neighbour's area covers it", {-11, 0}, "left"},
        WideCase{"between the two, nearer the right", {3, 0}, "right"},
        WideCase{"beside the picture, inside the widened area", {-50, 0}, "left"},
        WideCase{"above the picture, inside the widened area", {-20, 38}, "left"},
        WideCase{"past the widened area", {-20, 50}, "board"},
        WideCase{"a plain button keeps its own rect", {-100, 21}, "board"},
        WideCase{"a rotated stick widens along its own axes", {-200, 38}, "lying"},
        WideCase{
            "the widened size counts on screen, whatever the parent's scale", {100, 38}, "small"},
        WideCase{"past it on screen", {100, 45}, "board"},
        WideCase{"under a veil the widened area reaches nothing", {270, 0}, "veil"}),
    [](const ::testing::TestParamInfo<WideCase>& i) { return "row" + std::to_string(i.index); });

TEST(Drag, HandlersGetTheMovesAfterAPressOnTheirNode) {
  Scene scene;
  Node* piece = scene.root()->AddChild("piece");
  piece->rect.size = {100, 100};
  // A child picture: a press on it reaches the piece's handlers.
  plat::AddImage(piece, "picture", nullptr, {0, 0}, {100, 100});
  plat::AddImage(scene.root(), "other", nullptr, {0, 300}, {100, 100});
  std::vector<std::string> events;
  // The returned handler keeps a reference to events, so the list must outlive the presses sent to
  // the piece. Coordinates are cut to whole numbers to keep the expected strings simple.
  auto rec = [&](const char* what) {
    return [&events, what](const plat::PointerEvent& e) {
      events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(e.world.x)) + "," +
                       std::to_string(static_cast<int>(e.world.y)));
    };
  };
  piece->pointer.down = rec("down");
  piece->pointer.drag = rec("drag");
  piece->pointer.up = rec("up");
  Move(scene, {5, 5});  // no press yet
  Down(scene, {10, 20});
  Move(scene, {50, 20});
  Move(scene, {300, -200});  // far outside the piece: still its drag
  Up(scene, {300, -250});
  Move(scene, {0, 0});  // released: nothing more
  // One frame handles all the queued events. Both moves made during the press must arrive as
  // separate drags in order, not merged into the last position.
  Frames(scene, 1);
  // A press elsewhere sends nothing to the piece.
  Down(scene, {0, 300});
  // This point is over the piece, but the press began on the other image, so neither this move nor
  // the release goes to the piece.
  Move(scene, {10, 10});
  Up(scene, {10, 10});
  Frames(scene, 1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"down 10,20", "drag 50,20", "drag 300,-200", "up 300,-250"}));
  // A piece that moves with its drag.
  piece->pointer.drag = [piece](const plat::PointerEvent& e) { piece->SetWorldPosition(e.world); };
  Down(scene, {0, 0});
  // The handler places the piece at the absolute world point, so the piece moving under the
  // pointer adds no offset: ten moves in steps of 20 end at exactly 200.
  for (int i = 1; i <= 10; ++i) Move(scene, {i * 20.f, 0});
  Up(scene, {200, 0});
  Frames(scene, 1);
  EXPECT_EQ(piece->WorldPosition(), (Vec2{200, 0}));
}

TEST(Keys, KeyPressesReachTheSceneHandler) {
  Scene scene;
  std::vector<std::string> keys;
  scene.onKey = [&](const std::string& k) { keys.push_back(k); };
  for (const char* k : {"escape", "m"}) {
    plat::InputEvent e;
    e.kind = plat::InputEvent::kKey;
    e.key = k;
    // Both keys are queued before the single frame below, which must deliver them both in the
    // order they were queued.
    scene.Queue(e);
  }
  Frames(scene, 1);
  EXPECT_EQ(keys, (std::vector<std::string>{"escape", "m"}));
}

struct GridCase {
  plat::Corner corner;
  const char* name;
  // Positions of the first, second, fourth and fifth of five children (three columns).
  Vec2 first, second, fourth, fifth;
};

class Grid : public ::testing::TestWithParam<GridCase> {};

TEST_P(Grid, PlacesChildrenRowByRowFromTheStartCorner) {
  // Three 100 x 50 cells a row with 10 x 20 gaps: 320 wide, centred; rows from the edge.
  Scene scene;
  // The row is 3 * 100 + 2 * 10 = 320 wide, so the first column's centre is at -160 + 50 = -110.
  // The panel's top edge is at 150, which puts the first row at 150 - 25 = 125 and the second 50 +
  // 20 lower, at 55.
  Node* g = plat::AddPanel(scene.root(), "grid", {400, 300});
  g->grid = plat::GridLayout{};
  g->grid->columns = 3;
  g->grid->cellSize = {100, 50};
  g->grid->spacing = {10, 20};
  g->grid->startCorner = GetParam().corner;
  std::vector<Node*> kids;
  // The odd starting position and size show which children the layout has touched.
  for (int i = 0; i < 6; ++i)
    kids.push_back(plat::AddImage(g, "c" + std::to_string(i), nullptr, {999, 999}, {10, 10}));
  kids[2]->SetActive(false);  // hidden children take no cell
  scene.Layout();
  const GridCase& p = GetParam();
  EXPECT_EQ(kids[0]->rect.anchoredPosition, p.first) << p.name;
  EXPECT_EQ(kids[1]->rect.anchoredPosition, p.second) << p.name;
  // With kids[2] hidden, this is the third visible child. It ends the first row, so its x mirrors
  // that of the first child.
  EXPECT_EQ(kids[3]->rect.anchoredPosition, (Vec2{-p.first.x, p.first.y})) << p.name;
  EXPECT_EQ(kids[4]->rect.anchoredPosition, p.fourth) << p.name;
  // The second row holds two children yet keeps the columns of the full row above it instead of
  // being centred on its own.
  EXPECT_EQ(kids[5]->rect.anchoredPosition, p.fifth) << p.name;
  EXPECT_EQ(kids[0]->rect.size, (Vec2{100, 50}));
  EXPECT_EQ(kids[2]->rect.anchoredPosition, (Vec2{999, 999}));
}

// The start corner sets both directions: the right corners fill each row from right to left, and
// the lower corners stack the rows upwards from the bottom edge.
INSTANTIATE_TEST_SUITE_P(
    Corners, Grid,
    ::testing::Values(
        GridCase{
            plat::Corner::kUpperLeft, "upper left", {-110, 125}, {0, 125}, {-110, 55}, {0, 55}},
        GridCase{
            plat::Corner::kUpperRight, "upper right", {110, 125}, {0, 125}, {110, 55}, {0, 55}},
        GridCase{
            plat::Corner::kLowerLeft, "lower left", {-110, -125}, {0, -125}, {-110, -55}, {0, -55}},
        GridCase{plat::Corner::kLowerRight,
                 "lower right",
                 {110, -125},
                 {0, -125},
                 {110, -55},
                 {0, -55}}),
    [](const auto& i) { return ptest::Slug(i.param.name); });

// A short first row is centred unless the grid keeps its full width: then the first child
// sits where it will stay once the row is full.
TEST(GridLayout, AShortRowIsCentredUnlessTheGridKeepsItsFullWidth) {
  for (bool full : {false, true}) {
    Scene scene;
    Node* g = plat::AddPanel(scene.root(), "grid", {400, 300});
    g->grid = plat::GridLayout{};
    g->grid->columns = 3;
    g->grid->cellSize = {100, 100};
    g->grid->fullWidth = full;
    Node* a = plat::AddImage(g, "a", nullptr, {}, {10, 10});
    scene.Layout();
    // Three cells of 100 without gaps span -150 to 150, so the first centre is at -100; a lone
    // centred cell sits at 0. The y is the panel's top edge less half a cell, 150 - 50.
    EXPECT_EQ(a->rect.anchoredPosition, (Vec2{full ? -100.f : 0.f, 100})) << full;
    plat::AddImage(g, "b", nullptr, {}, {10, 10});
    plat::AddImage(g, "c", nullptr, {}, {10, 10});
    scene.Layout();
    // Once the row is full, both settings agree. Only the centred grid has moved its first child,
    // from 0 to -100.
    EXPECT_EQ(a->rect.anchoredPosition, (Vec2{-100, 100})) << full;
  }
}

TEST(GridLayout, RunsInTheFrameAndHonoursPivotsAndFixedSizes) {
  Scene scene;
  Node* g = plat::AddPanel(scene.root(), "grid", {400, 300});
  g->grid = plat::GridLayout{};
  g->grid->columns = 2;
  g->grid->cellSize = {100, 100};
  g->grid->resizeChildren = false;
  Node* a = plat::AddImage(g, "a", nullptr, {}, {60, 60});
  a->rect.pivot = {0, 1};  // the child still sits centred in its cell
  Node* b = plat::AddImage(g, "b", nullptr, {}, {60, 60});
  // Layout is not called here, so the frame itself has to run it.
  Frames(scene, 1);
  EXPECT_EQ(a->rect.size, (Vec2{60, 60}));
  // The two cell centres are (-50, 100) and (50, 100). With its pivot in the upper left corner, a
  // 60 x 60 child is centred when its position is 30 left of and 30 above the centre: (-80, 130).
  EXPECT_EQ(a->rect.anchoredPosition, (Vec2{-80, 130}));
  EXPECT_EQ(b->rect.anchoredPosition, (Vec2{50, 100}));
  // A cell clicked through the grid is the child in it.
  b->button = plat::Button{};
  EXPECT_EQ(scene.HitTest(plat::WorldToScreen({50, 100})), b);
}

}  // namespace
