// What the answer puzzles tell the game controller, and their sounds. Every call goes through
// the controller's class-wide instance and does nothing when there is none (a bare panel).
#pragma once

namespace answers {

void ClickSound();
void CorrectSound();
void RightStat();
void WrongStat();
void HideWrong();

}  // namespace answers
