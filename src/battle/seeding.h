#pragma once
// The first-start values of the game's preference keys and the copy of the text table into
// the store, run by the home screen every time it starts, before it draws.

namespace battle {

// Seeds the store: sorts the shop items by id; erases everything when cleanData; writes gold
// 1000 with every item's owned count 0 and shop stock 20 when "PlayerGold_" is absent (the
// item keys only together with the gold); "Selected_Level" 0, "Unlock_Level" 1 (50 with
// testUnlock), "SOUND_" and "MUSIC_" 1 where absent; then every text-table entry in the
// device language (Vietnamese when vietnamese, else English) under its key. Flushes. An
// unreadable table is logged and its steps are left out, so the next start seeds them.
void SeedPreferences(bool cleanData, bool testUnlock, bool vietnamese);

}  // namespace battle
