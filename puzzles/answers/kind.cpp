/*
 * Ties the four answer panels to the shell. Each function returns a kind whose build callback runs
 * the scene builder and hands back hooks for set-up and, where the puzzle has them, hint, restart
 * and keys. A set-up hook takes the fields of a level's record and passes them to the panel's
 * component. The hooks hold plain pointers to that component, and two of them to the resources, so
 * both must outlive the hooks.
 */
#include "puzzles/answers/kind.h"

#include <functional>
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

// The four kinds differ in their panel and their set-up; their builders take the resources too.
template <class Build>
shell::PuzzleKind AnswerKind(int type, std::string panelName, bool hasHint, Build build) {
  return shell::MakeKind(type, std::move(panelName), hasHint,
                         [build](plat::Node* panel, shell::PuzzleHost& host) {
                           // The resources are looked up when the panel is built, so the kind
                           // itself carries no pointer to them.
                           return build(panel, *panel->scene().services().resources, host);
                         });
}

// The number and letter panels take the same keys: their own characters, Backspace for the
// clear button and Enter for OK. Every key of the panel's kind is used, even a letter no
// button shows, so that a key means the same whatever letters were dealt.
template <class Type, class Clear, class Ok>
std::function<bool(const std::string&)> PanelKeys(PanelKey kind, Type type, Clear clear, Ok ok) {
  return [kind, type, clear, ok](const std::string& key) {
    KeyPress k = ReadPanelKey(key);
    if (k.what == PanelKey::kNone) return false;
    // On the letter panel "7" reads as kDigit, which is neither that panel's kind nor clear nor
    // OK, so it ends in false and counts as unused.
    if (k.what == kind)
      type(k.value);
    else if (k.what == PanelKey::kClear)
      clear();
    else if (k.what == PanelKey::kOk)
      ok();
    else
      return false;
    return true;
  };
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
                        // A new component's num is "-1", two characters that already fill a limit
                        // of 2; without this clear such a level would take no digit.
                        en->ClearNum();
                        en->SetContent(r->GetSprite(LevelPicture(rec.level())));
                        en->SetScaleContent(PictureScale(rec));
                        // Copies the scale the picture has now, so it must follow SetScaleContent.
                        FitCardToPicture(en->node());
                        en->SetLimit(rec.Int(2));
                        en->SetTheResult(rec.Int(3));
                      };
                      hooks.showHint = [en] { en->ShowHint(); };
                      hooks.restart = [en] { en->Restart(); };
                      // The key arrives as a character: '7' - '0' gives EnterTheNumbers its 7.
                      hooks.onKey = PanelKeys(
                          PanelKey::kDigit, [en](char d) { en->EnterTheNumbers(d - '0'); },
                          [en] { en->ClearNum(); }, [en] { en->Ok(); });
                      return hooks;
                    });
}

shell::PuzzleKind PictureChoiceKind() {
  // This panel has no typed entry to empty or fill in, so set-up is its only hook.
  return AnswerKind(2, "choseImageScr", false,
                    [](plat::Node* panel, plat::Resources& res, shell::PuzzleHost& host) {
                      ChoseImageScr* ci = BuildChoseImage(panel, res, host);
                      KindHooks hooks;
                      hooks.setUp = [ci](const LevelRecord& rec) {
                        // Read before SetInfo, so that a scale out of range throws while the panel
                        // is still unchanged.
                        float scale = PictureScale(rec);
                        ci->SetInfo(rec.level(), scale, rec.Int(2));
                        FitCardToPicture(ci->node());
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
                        // The word is looked up before SetInfo runs, so an index outside the list
                        // throws std::out_of_range and leaves the panel as it was.
                        ws->SetInfo(rec.level(), scale, GetRsType3(rec.Int(2)));
                        FitCardToPicture(ws->node());
                      };
                      hooks.showHint = [ws] { ws->ShowHint(); };
                      hooks.restart = [ws] { ws->Restart(); };
                      hooks.onKey = PanelKeys(
                          PanelKey::kLetter, [ws](char l) { ws->TypeLetter(l); },
                          [ws] { ws->ClearText(); }, [ws] { ws->OkButton(); });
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
                        // SetImage comes first: it zeroes the count and retires a win still
                        // pending, and SetPosBt then opens the spots again. When SetPosBt throws,
                        // the new pictures are already in place.
                        fd->SetImage(r->GetSprite(DifferencePicture(rec.level(), 1)),
                                     r->GetSprite(DifferencePicture(rec.level(), 2)));
                        // Fetched at each set-up, so the component gets the controller of that
                        // moment and not the one at build time.
                        fd->SetGameControl(shell::GameControl::gameControl);
                        // The list starts at field 1, so entry k is field k + 1, the number
                        // SetPosBt names in its errors.
                        fd->SetPosBt(rec.TextsFrom(1));
                      };
                      hooks.showHint = [fd] { fd->ShowHint(); };
                      return hooks;
                    });
}

}  // namespace answers
