// Icons in one colour: while a tint is set, the program draws its icons (tool bar, window and
// message box icons, and the style's own: the window buttons, the message box symbols) in
// shades of that colour, as a night scheme needs; without one they are drawn as they are.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace fw {

// QColor() clears the tint. Setting or clearing it changes the application's style (the same
// style, its icons tinted or not), which resets the application's palette: set the palette
// after it.
void SetIconTint(const QColor& tint);
const QColor& IconTint();
// The pixmap in shades of the tint: each pixel's brightness scales the tint, its alpha stays.
// Without a tint the pixmap comes back unchanged.
QPixmap Tinted(const QPixmap& pixmap);
QIcon Tinted(const QIcon& icon);

}  // namespace fw
