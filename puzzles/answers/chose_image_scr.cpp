/*
 * SetInfo loads a level's question and answer pictures and stores the number of the right one;
 * CheckResult compares a tap with it and reports right or wrong to the host. SetInfo has to come
 * first, as resultN starts at 0, which matches no picture.
 */
#include "puzzles/answers/chose_image_scr.h"

#include "platform/resources.h"
#include "platform/scene.h"
#include "puzzles/answers/rules.h"
#include "shell/puzzle_kind.h"

namespace answers {

void ChoseImageScr::SetInfo(int lv, float _scale, int _result) {
  plat::Resources& res = *node()->scene().services().resources;
  if (plat::Node* c = content.get()) c->SetSprite(res.GetSprite(LevelPicture(lv)));
  for (int k = 1; k <= 6; ++k)
    if (plat::Node* r = rss[static_cast<size_t>(k - 1)].get())
      r->SetSprite(res.GetSprite(ChoicePicture(lv, k)));
  scaleI = _scale;
  if (plat::Node* c = content.get()) c->SetLocalScale({scaleI, scaleI});
  resultN = _result;
}

void ChoseImageScr::CheckResult(int i) {
  host.ClickSound();
  if (i != resultN) {
    // The mark goes over the picture that was tapped, a little smaller than it.
    plat::Node* tapped = i >= 1 && i <= 6 ? rss[static_cast<size_t>(i - 1)].get() : nullptr;
    // A picture 216 wide gets a mark of 172.8; without a picture to cover, the host's plain mark
    // is used.
    if (tapped)
      host.WrongStatAt(tapped->WorldPosition(), tapped->rect.size.x * 0.8f);
    else
      host.WrongStat();
    return;
  }
  host.HideWrong();
  host.RightStat();
}

}  // namespace answers
