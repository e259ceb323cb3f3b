#include "puzzles/answers/kind.h"

#include "platform/resources.h"
#include "platform/scene.h"
#include "puzzles/answers/answer_words.h"
#include "puzzles/answers/answers_scene.h"
#include "puzzles/answers/chose_image_scr.h"
#include "puzzles/answers/enter_number.h"
#include "puzzles/answers/find_the_difference.h"
#include "puzzles/answers/rules.h"
#include "puzzles/answers/words_scr.h"
#include "shell/game_control.h"

namespace answers {
namespace {
plat::Resources& ResourcesOf(plat::Node* panel) {
  return *panel->scene().services().resources;
}
}  // namespace

shell::PuzzleKind NumberAnswerKind() {
  shell::PuzzleKind k;
  k.type = 0;
  k.panelName = "enterNumber";
  k.hasHint = true;
  k.build = [](plat::Node* panel, shell::PuzzleHost& host) {
    plat::Resources* res = &ResourcesOf(panel);
    EnterNumber* en = BuildEnterNumber(panel, *res, host);
    shell::KindHooks hooks;
    // The entry is cleared before any field is read.
    hooks.setUp = [en, res](const shell::LevelRecord& r) {
      en->ClearNum();
      en->SetContent(res->GetSprite(LevelPicture(r.level())));
      en->SetScaleContent(r.Dec(1));
      en->SetLimit(r.Int(2));
      en->SetTheResult(r.Int(3));
    };
    hooks.showHint = [en] { en->ShowHint(); };
    return hooks;
  };
  return k;
}

shell::PuzzleKind PictureChoiceKind() {
  shell::PuzzleKind k;
  k.type = 2;
  k.panelName = "choseImageScr";
  k.build = [](plat::Node* panel, shell::PuzzleHost& host) {
    ChoseImageScr* ci = BuildChoseImage(panel, ResourcesOf(panel), host);
    shell::KindHooks hooks;
    hooks.setUp = [ci](const shell::LevelRecord& r) {
      float scale = r.Dec(1);
      ci->SetInfo(r.level(), scale, r.Int(2));
    };
    return hooks;
  };
  return k;
}

shell::PuzzleKind LetterWordKind() {
  shell::PuzzleKind k;
  k.type = 3;
  k.panelName = "wordsScr";
  k.hasHint = true;
  k.build = [](plat::Node* panel, shell::PuzzleHost& host) {
    WordsScr* ws = BuildWords(panel, ResourcesOf(panel), host);
    shell::KindHooks hooks;
    hooks.setUp = [ws](const shell::LevelRecord& r) {
      float scale = r.Dec(1);
      ws->SetInfo(r.level(), scale, GetRsType3(r.Int(2)));
    };
    hooks.showHint = [ws] { ws->ShowHint(); };
    return hooks;
  };
  return k;
}

shell::PuzzleKind DifferencesKind() {
  shell::PuzzleKind k;
  k.type = 7;
  k.panelName = "findDifference";
  k.hasHint = true;
  k.build = [](plat::Node* panel, shell::PuzzleHost& host) {
    plat::Resources* res = &ResourcesOf(panel);
    FindTheDifference* fd = BuildFindDifference(panel, *res, host);
    shell::KindHooks hooks;
    hooks.setUp = [fd, res](const shell::LevelRecord& r) {
      fd->SetImage(res->GetSprite(DifferencePicture(r.level(), 1)),
                   res->GetSprite(DifferencePicture(r.level(), 2)));
      fd->SetGameControl(shell::GameControl::gameControl);
      fd->SetPosBt(r.TextsFrom(1));
    };
    hooks.showHint = [fd] { fd->ShowHint(); };
    return hooks;
  };
  return k;
}

}  // namespace answers
