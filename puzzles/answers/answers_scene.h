// Builds the content of the four answer panels (each a full-canvas node, so positions here are
// canvas positions) and binds their buttons to the panel's component.
#pragma once

#include "platform/node.h"

namespace plat {
class Resources;
}
namespace shell {
class PuzzleHost;
}

namespace answers {

class EnterNumber;
class ChoseImageScr;
class WordsScr;
class FindTheDifference;

EnterNumber* BuildEnterNumber(plat::Node* panel, plat::Resources& res, shell::PuzzleHost& host);
ChoseImageScr* BuildChoseImage(plat::Node* panel, plat::Resources& res, shell::PuzzleHost& host);
WordsScr* BuildWords(plat::Node* panel, plat::Resources& res, shell::PuzzleHost& host);
// The card behind a panel's picture takes the picture's scale, so that a picture the record
// shows smaller still fills its card rather than floating inside it.
void FitCardToPicture(plat::Node* panel);

FindTheDifference* BuildFindDifference(plat::Node* panel, plat::Resources& res,
                                       shell::PuzzleHost& host);

}  // namespace answers
