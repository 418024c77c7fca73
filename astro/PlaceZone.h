// PlaceZone: the zone of the system's zone database whose clock a place keeps. The program's
// time-zone boundaries give it (see ZoneBoundaries); where they name a zone that stands for
// several whose clocks have agreed since 1970 (Norway's clock under Berlin's, Iceland's under
// Abidjan's), the place is given the zone of the system's zone table whose city is near it
// among that zone and those agreeing with it, so that it is named as its own country names it
// and keeps that zone's history before 1970.
#pragma once

#include <string>

namespace PlaceZone {

// The place's zone (degrees, north and east positive); empty when the program names no
// boundary file, or the file or the system cannot answer.
std::string Find(double latitude, double longitudeEast);

// Whether the program names a boundary file (the application does at start-up).
bool Available();

} // namespace PlaceZone
