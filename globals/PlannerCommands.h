// The planner window's commands that the main window's menus, accelerators and tool bar name
// too: one definition for both, so that the shell's names and the view's never part.
#pragma once

constexpr int CM_CLEAROBSLIST = 3;
constexpr int CM_ADDALLTOOBSLIST = 111;
constexpr int CM_SUN = 118;
constexpr int CM_FILTER = 121;
constexpr int CM_SORT = 122;
constexpr int CM_TRANSFERTOLOG = 125;
constexpr int CM_CHARTPANESETTINGS = 143;
constexpr int CM_ALTITUDEPANESETTINGS = 144;
constexpr int CM_TEXTPANESETTINGS = 145;
constexpr int CM_MOON = 148;
constexpr int CM_ADDTOOBSLIST = 170;
constexpr int CM_REMOVEFROMOBSLIST = 180;
