// The Story game, Tarrowby: one fixed dialogue, played straight through.
#pragma once

#include "console/console.h"

namespace quorvale::story {

// Plays the script and returns 0. It reads no input: only the console's "pause" waits for a key.
int runStory(Console& console);

}  // namespace quorvale::story
