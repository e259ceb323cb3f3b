#include "puzzles/answers/kind.h"

#include <string>
#include <utility>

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
using shell::KindHooks;
using shell::LevelRecord;

// The four kinds differ in their panel and their set-up; this is the rest.
template <class Build>
shell::PuzzleKind AnswerKind(int type, std::string panelName, bool hasHint, Build build) {
  shell::PuzzleKind k;
  k.type = type;
  k.panelName = std::move(panelName);
  k.hasHint = hasHint;
  k.build = [build](plat::Node* panel, shell::PuzzleHost& host) {
    return build(panel, *panel->scene().services().resources, host);
  };
  return k;
}
}  // namespace

shell::PuzzleKind NumberAnswerKind() {
  return AnswerKind(0, "enterNumber", true,
                    [](plat::Node* panel, plat::Resources& res, shell::PuzzleHost& host) {
                      EnterNumber* en = BuildEnterNumber(panel, res, host);
                      plat::Resources* r = &res;
                      KindHooks hooks;
                      // The entry is cleared before any field is read.
                      hooks.setUp = [en, r](const LevelRecord& rec) {
                        en->ClearNum();
                        en->SetContent(r->GetSprite(LevelPicture(rec.level())));
                        en->SetScaleContent(PictureScale(rec));
                        en->SetLimit(rec.Int(2));
                        en->SetTheResult(rec.Int(3));
                      };
                      hooks.showHint = [en] { en->ShowHint(); };
                      return hooks;
                    });
}

shell::PuzzleKind PictureChoiceKind() {
  return AnswerKind(2, "choseImageScr", false,
                    [](plat::Node* panel, plat::Resources& res, shell::PuzzleHost& host) {
                      ChoseImageScr* ci = BuildChoseImage(panel, res, host);
                      KindHooks hooks;
                      hooks.setUp = [ci](const LevelRecord& rec) {
                        float scale = PictureScale(rec);
                        ci->SetInfo(rec.level(), scale, rec.Int(2));
                      };
                      return hooks;
                    });
}

shell::PuzzleKind LetterWordKind() {
  return AnswerKind(3, "wordsScr", true,
                    [](plat::Node* panel, plat::Resources& res, shell::PuzzleHost& host) {
                      WordsScr* ws = BuildWords(panel, res, host);
                      KindHooks hooks;
                      hooks.setUp = [ws](const LevelRecord& rec) {
                        float scale = PictureScale(rec);
                        ws->SetInfo(rec.level(), scale, GetRsType3(rec.Int(2)));
                      };
                      hooks.showHint = [ws] { ws->ShowHint(); };
                      return hooks;
                    });
}

shell::PuzzleKind DifferencesKind() {
  return AnswerKind(7, "findDifference", true,
                    [](plat::Node* panel, plat::Resources& res, shell::PuzzleHost& host) {
                      FindTheDifference* fd = BuildFindDifference(panel, res, host);
                      plat::Resources* r = &res;
                      KindHooks hooks;
                      hooks.setUp = [fd, r](const LevelRecord& rec) {
                        fd->SetImage(r->GetSprite(DifferencePicture(rec.level(), 1)),
                                     r->GetSprite(DifferencePicture(rec.level(), 2)));
                        fd->SetGameControl(shell::GameControl::gameControl);
                        fd->SetPosBt(rec.TextsFrom(1));
                      };
                      hooks.showHint = [fd] { fd->ShowHint(); };
                      return hooks;
                    });
}

}  // namespace answers
