// Pop-ups: they fade in as they rise into place, count as closed the moment they start to
// close, and let taps through to what lies beneath while they fade out.
#include <string>
#include <vector>

#include "platform/popup.h"
#include "platform/scene.h"
#include "platform/tests/support.h"
#include "platform/ui.h"

namespace {
using plat::Node;
using ptest::Frames;
using ptest::Tap;

struct Stage {
  plat::Scene scene;
  std::vector<std::string> clicks;
  Node* under = plat::AddButton(scene.root(), "under", nullptr, {0, 0}, {200, 200},
                                [this] { clicks.push_back("under"); });
  Node* popup = plat::AddPanel(scene.root(), "popup", {720, 1280}, {0, 40});
  Node* veil = plat::AddImage(popup, "veil", nullptr, {0, 0}, {720, 1280});
  Node* ok =
      plat::AddButton(popup, "ok", nullptr, {0, 0}, {100, 100}, [this] { clicks.push_back("ok"); });
  Stage() { popup->SetActive(false); }
};

int FramesOf(double seconds) {
  return static_cast<int>(seconds * 60 + 0.5) + 1;
}

TEST(Popup, OpensWithAFadeAndARiseAndEndsWhereItWasBuilt) {
  Stage s;
  plat::OpenPopup(s.popup);
  EXPECT_TRUE(plat::PopupOpen(s.popup));
  EXPECT_EQ(s.popup->alpha, 0.f);
  EXPECT_LT(s.popup->rect.anchoredPosition.y, 40.f);
  Frames(s.scene, 3);
  EXPECT_GT(s.popup->alpha, 0.f);
  EXPECT_LT(s.popup->alpha, 1.f);
  Frames(s.scene, FramesOf(plat::kPopupOpenSeconds));
  EXPECT_EQ(s.popup->alpha, 1.f);
  EXPECT_FLOAT_EQ(s.popup->rect.anchoredPosition.y, 40.f);
  plat::OpenPopup(s.popup);  // open already: nothing restarts
  EXPECT_EQ(s.popup->alpha, 1.f);
  Tap(s.scene, {0, 40});
  EXPECT_EQ(s.clicks, std::vector<std::string>{"ok"});
}

TEST(Popup, ClosingCountsAsClosedAndLetsTapsThrough) {
  Stage s;
  plat::OpenPopup(s.popup);
  Frames(s.scene, FramesOf(plat::kPopupOpenSeconds));
  plat::ClosePopup(s.popup);
  EXPECT_FALSE(plat::PopupOpen(s.popup));
  EXPECT_TRUE(s.popup->activeSelf());  // still drawn as it fades
  Tap(s.scene, {0, 40});
  EXPECT_EQ(s.clicks, std::vector<std::string>{"under"});
  Frames(s.scene, FramesOf(plat::kPopupCloseSeconds));
  EXPECT_FALSE(s.popup->activeSelf());
  EXPECT_EQ(s.popup->alpha, 1.f);
  EXPECT_TRUE(s.popup->catchesPointer);
  plat::ClosePopup(s.popup);  // closed already: nothing happens
  EXPECT_FALSE(s.popup->activeSelf());
}

TEST(Popup, OpenedAgainWhileClosingTurnsRoundAndStaysOpen) {
  Stage s;
  plat::OpenPopup(s.popup);
  Frames(s.scene, FramesOf(plat::kPopupOpenSeconds));
  plat::ClosePopup(s.popup);
  Frames(s.scene, 3);
  plat::OpenPopup(s.popup);
  Frames(s.scene, FramesOf(plat::kPopupOpenSeconds + plat::kPopupCloseSeconds));
  EXPECT_TRUE(plat::PopupOpen(s.popup));
  EXPECT_TRUE(s.popup->activeSelf());
  EXPECT_EQ(s.popup->alpha, 1.f);
  EXPECT_FLOAT_EQ(s.popup->rect.anchoredPosition.y, 40.f);
  // Closed before its opening ends, it still comes to rest where it was built.
  plat::ClosePopup(s.popup);
  Frames(s.scene, FramesOf(plat::kPopupCloseSeconds));
  plat::OpenPopup(s.popup);
  Frames(s.scene, 2);
  plat::ClosePopup(s.popup);
  Frames(s.scene, FramesOf(plat::kPopupCloseSeconds));
  EXPECT_FLOAT_EQ(s.popup->rect.anchoredPosition.y, 40.f);
}

}  // namespace
