// SDL's start on X11 asks the display server for about forty atoms (the names of window
// properties and messages) one at a time, each a round trip: about 2 ms of a 17 ms start.
#pragma once

namespace plat {

// From this call on, the first atom asked for on a display connection brings all of SDL's in
// one request, and SDL then finds each in libX11's cache: the same atoms, the same values.
// Call it before SDL starts; anywhere but an X11 desktop it does nothing.
void AskSdlAtomsAtOnce();

}  // namespace plat
