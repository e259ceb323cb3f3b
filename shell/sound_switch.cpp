/*
 * The mute symbol's visibility serves as the switch's state: Toggle reads it back and hands the
 * opposite to Set, which applies it and stores 1 for off.
 */
#include "shell/sound_switch.h"

#include "platform/ui.h"
#include "shell/game_control.h"
#include "shell/sound_control.h"

namespace shell {

void SoundSwitch::Apply(bool off) {
  plat::SetShown(gc_.muteSymbol, off);
  if (gc_.soundControl && gc_.soundControl->sound) gc_.soundControl->sound->SetEnabled(!off);
}

void SoundSwitch::Restore(bool off) {
  Apply(off);
}

void SoundSwitch::Set(bool off) {
  Apply(off);
  gc_.SaveSetting(kSoundStateKey, off ? 1 : 0);
}

void SoundSwitch::Toggle() {
  Set(!plat::IsShown(gc_.muteSymbol));
}

}  // namespace shell
