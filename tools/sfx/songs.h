#pragma once
// The music: one upbeat garden tune in two takes, a relaxed one for the menus and a brighter,
// faster one for battle. Sixteen bars of melody, bass, chords and soft drums each.
#include "sfx/sequencer.h"

namespace sfx {

Song MenuSong();
Song BattleSong();

}  // namespace sfx
