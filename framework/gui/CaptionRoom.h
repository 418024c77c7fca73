// The width a window needs for the window manager to show its whole caption.
#pragma once

class QString;
class QWidget;

namespace fw {

// The caption in the bold face of the window's font, beside the title bar's icon and its
// minimise, maximise and close buttons with their margins.
int CaptionRoom(const QWidget& window, const QString& caption);

}  // namespace fw
