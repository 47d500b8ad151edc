// How many threads the software OpenGL rasteriser gets when the player set none. Mesa's llvmpipe,
// what a machine without a GPU draws with, starts one thread per core by default; a 2D game's frame
// is too small to share that widely, and the threads then spend more keeping in step than drawing.
// A hardware driver ignores the setting, and a player's own LP_NUM_THREADS always wins.
#pragma once

namespace host {

// Threads for a window of width x height pixels on a machine with `cores` cores, at most half the
// cores. Most frames redraw only what changed and cost little whatever the count; the frames drawn
// whole (the main mode's camera following the run, fades) decide it. Up to 1.2 million pixels three
// threads draw those within the sixtieth of a second (one or two do not at 540x960); above it no
// count does at 1080x1920, and each thread adds more to every idle frame there, so two.
int rasterThreadsFor(int width, int height, unsigned cores);

// Sets LP_NUM_THREADS for the window unless it is set already; the number chosen, or 0 when the
// player's own setting stands. Takes effect only before the window's GL context is made.
int chooseRasterThreads(int width, int height);

}  // namespace host
