// The Guide's three information pages: version history, error codes, studio contacts.
#pragma once

#include "guide/say.h"

namespace quorvale::guide {

// Each page writes its lines through `say` on the screen the menu loop has cleared, then pauses.
void About_App(Guide& guide);  // version history (command A)
void Blue_gai(Guide& guide);   // crash error codes E1 to E4 (command B)
void About_TY(Guide& guide);   // studio and partner contacts (command C)

}  // namespace quorvale::guide
