/*
 * Builds the panels of types 0, 2, 3 and 7 and registers for each a function that fills it from a
 * level record. The functions hold plain pointers to the panel components and the resources, so
 * those must outlive the registrations.
 */
#include "puzzles/answers/install.h"

#include "platform/resources.h"
#include "platform/scene.h"
#include "puzzles/answers/answers_scene.h"
#include "puzzles/answers/chose_image_scr.h"
#include "puzzles/answers/enter_number.h"
#include "puzzles/answers/find_the_difference.h"
#include "puzzles/answers/rules.h"
#include "puzzles/answers/words_scr.h"
#include "shell/levels_info.h"

namespace answers {

void Install(shell::ShellScene& s) {
  plat::Node* numberPanel = s.panels[0];
  plat::Resources* res = numberPanel->scene().services().resources;
  EnterNumber* en = BuildEnterNumber(numberPanel, *res);
  ChoseImageScr* ci = BuildChoseImage(s.panels[2], *res);
  WordsScr* ws = BuildWords(s.panels[3], *res);
  FindTheDifference* fd = BuildFindDifference(s.panels[7], *res);
  shell::GameControl* gc = s.gameControl;
  shell::LevelsInfo* info = s.levelsInfo;

  // The entry is cleared before any field is read.
  gc->setUps[0] = [en, res](const shell::LevelRecord& r) {
    en->ClearNum();
    en->SetContent(res->GetSprite(LevelPicture(r.level())));
    en->SetScaleContent(r.Dec(1));
    en->SetLimit(r.Int(2));
    en->SetTheResult(r.Int(3));
  };
  gc->setUps[2] = [ci](const shell::LevelRecord& r) {
    // Read in its own statement because C++ does not fix the order of arguments: with fields 1 and
    // 2 both bad, field 1 is met first.
    float scale = r.Dec(1);
    ci->SetInfo(r.level(), scale, r.Int(2));
  };
  gc->setUps[3] = [ws, info](const shell::LevelRecord& r) {
    float scale = r.Dec(1);
    ws->SetInfo(r.level(), scale, info->GetRsType3(r.Int(2)));
  };
  gc->setUps[7] = [fd, gc, res](const shell::LevelRecord& r) {
    // Starts the new set-up before SetPosBt, which may throw on a bad spot.
    fd->SetImage(res->GetSprite(DifferencePicture(r.level(), 1)),
                 res->GetSprite(DifferencePicture(r.level(), 2)));
    fd->SetGameControl(gc);
    fd->SetPosBt(r.TextsFrom(1));
  };
}

}  // namespace answers
