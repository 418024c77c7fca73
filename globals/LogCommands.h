// The log window's commands that the main window's Log menu names too: one definition for
// both, so that the shell's names and the view's never part.
#pragma once

constexpr int CM_DELETEENTRY = 133;
constexpr int CM_NEWENTRY = 190;
