// SessionTime: the site and instant the catalogue's elevation filter and sort keys work
// with, and the sidereal times they refer to. The site and "now" are the program's global
// ones; before the application has made them, Greenwich at J2000.0 stands in.
#pragma once

#include "astro/JulianDate.h"

class ObsSite;

namespace SessionTime {
const ObsSite& Site();
JulianDate Now();
// Local sidereal time of an instant at the site, hours in [0, 24).
double SiderealHours(const JulianDate& ut);
// Universal time of a local clock reading of the observing night whose local midnight is
// given: hours of 12 and more fall on the evening before it, earlier hours on the morning
// after it.
JulianDate NightClock(const JulianDate& midnight, int hour, int minute);
// Local sidereal time (hours) at the middle of the session from start to end.
double SessionMiddleSiderealHours(int startHour, int startMinute, int endHour, int endMinute);
// Hours to add to the session's length on the clock to give the real time from its start to
// its end in the night that holds "now": minus the daylight-saving shift on the night the
// clock goes forward between them, plus it on the night it goes back, 0 on other nights.
double ClockChangeHours(int startHour, int startMinute, int endHour, int endMinute);
} // namespace SessionTime
