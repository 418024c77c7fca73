#include "framework/gui/CaptionRoom.h"

#include <QFontMetrics>
#include <QString>
#include <QWidget>

namespace fw {

namespace {
// Room a window manager's title bar takes besides the caption.
constexpr int kTitleBarDecoration = 160;
}  // namespace

int CaptionRoom(const QWidget& window, const QString& caption)
{
    QFont titleFont = window.font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarDecoration;
}

}  // namespace fw
