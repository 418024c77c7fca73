/*
 * Draws each command's tool bar picture in code on a transparent 24-pixel pixmap, and builds the
 * bar from those pictures. AddButtons places the buttons in a fixed order and keeps the separator
 * after the four navigation buttons in s1_. The Add and Remove buttons share one slot: only one is
 * on the bar, and the other is built by MakeButton and held off it. SwapPair takes the shown one
 * off and inserts the held one after s1_, and pairState_ records which is shown. ShowIcons redraws
 * every button from the command id read back from the action's data, including the held one.
 */
#include "app/MainToolbar.h"

#include "app/StellumMenus.h"
#include "framework/gui/IconTint.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>
#include <vector>

namespace {

// Sets both the pixmap side and the bar's icon size; every coordinate in ToolbarIcon assumes this
// 24-unit box.
constexpr int kSize = 24;

// Triangle pointing left or right inside a box.
void Arrow(QPainter& p, double x, bool right)
{
    // The triangle is 9 wide and spans y 6 to 18 with its tip at y 12, so x is its left edge; for
    // example, a right arrow at x 8 has its tip at 17.
    QPolygonF t;
    if (right) t << QPointF(x, 6) << QPointF(x + 9, 12) << QPointF(x, 18);
    else t << QPointF(x + 9, 6) << QPointF(x, 12) << QPointF(x + 9, 18);
    p.drawPolygon(t);
}

} // namespace

QIcon ToolbarIcon(int id)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor navy(0x20, 0x30, 0x80);
    p.setPen(QPen(navy, 1.5));
    p.setBrush(navy);
    switch (id) {
    // A bar at x 5–7, then a left arrow from 9 to 18.
    case CM_FIRST:
        p.drawRect(QRectF(5, 6, 2, 12));
        Arrow(p, 9, false);
        break;
    // The single arrows sit near the middle (7–16 and 8–17), while First and Last are shifted to
    // leave room for their bars.
    case CM_PREVIOUS: Arrow(p, 7, false); break;
    case CM_NEXT: Arrow(p, 8, true); break;
    case CM_LAST:
        Arrow(p, 6, true);
        p.drawRect(QRectF(17, 6, 2, 12));
        break;
    case CM_ADDTOOBSLIST:
    // One case draws both: the horizontal bar is common, and only Add gets the vertical stroke.
    case CM_REMOVEFROMOBSLIST: {
        // A green plus and a red minus.
        const bool add = id == CM_ADDTOOBSLIST;
        p.setPen(Qt::NoPen);
        p.setBrush(add ? QColor(0x10, 0x90, 0x30) : QColor(0xC0, 0x20, 0x20));
        p.drawRect(QRectF(4, 10, 16, 4));
        // The vertical bar crosses the horizontal one at the box centre, 12.
        if (add) p.drawRect(QRectF(10, 4, 4, 16));
        break;
    }
    case CM_TRANSFERTOLOG: {
        // An arrow into an open book.
        p.setBrush(QColor(0xF0, 0xE8, 0xC8));
        p.drawRect(QRectF(10, 5, 10, 14));
        p.drawLine(QPointF(12, 9), QPointF(18, 9));
        p.drawLine(QPointF(12, 12), QPointF(18, 12));
        p.drawLine(QPointF(12, 15), QPointF(18, 15));
        // The brush goes back to navy only after the page is filled, so the book stays pale and
        // the arrow is dark.
        p.setBrush(navy);
        QPolygonF a;
        // The arrow runs from x 2 to its tip at 11, just over the book's left edge at 10.
        a << QPointF(2, 10) << QPointF(7, 10) << QPointF(7, 7) << QPointF(11, 12) << QPointF(7, 17)
          << QPointF(7, 14) << QPointF(2, 14);
        p.drawPolygon(a);
        break;
    }
    case CM_FILTER: {
        QPolygonF funnel;
        funnel << QPointF(3, 4) << QPointF(21, 4) << QPointF(14, 12) << QPointF(14, 20) << QPointF(10, 18)
               << QPointF(10, 12);
        p.setBrush(QColor(0x40, 0x70, 0xC0));
        p.drawPolygon(funnel);
        break;
    }
    case CM_SORT:
        p.setPen(QPen(navy, 2));
        p.drawLine(QPointF(3, 6), QPointF(13, 6));
        p.drawLine(QPointF(3, 11), QPointF(10, 11));
        p.drawLine(QPointF(3, 16), QPointF(7, 16));
        p.drawLine(QPointF(18, 4), QPointF(18, 19));
        // The arrow head takes the navy brush set at the top of the function.
        p.drawPolygon(QPolygonF() << QPointF(14, 16) << QPointF(22, 16) << QPointF(18, 21));
        break;
    case CM_CLOCKS:
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(12, 12), QPointF(12, 6));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
        break;
    case CM_EDITFIND:
        p.setPen(QPen(navy, 2));
        // With no brush, the lens stays hollow.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 3, 12, 12));
        p.setPen(QPen(navy, 3.5));
        p.drawLine(QPointF(14, 14), QPointF(20, 20));
        break;
    case CM_FILEPRINT:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(0x90, 0x90, 0x98));
        p.drawRect(QRectF(3, 10, 18, 8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 15, 10, 6));
        break;
    case CM_HELPCURSOR: {
        QPolygonF pointer;
        pointer << QPointF(3, 3) << QPointF(3, 17) << QPointF(7, 13) << QPointF(10, 19) << QPointF(12, 18)
                << QPointF(9, 12) << QPointF(14, 12);
        p.setBrush(Qt::white);
        p.drawPolygon(pointer);
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(13);
        p.setFont(font);
        p.drawText(QRectF(13, 4, 10, 16), Qt::AlignCenter, "?");
        break;
    }
    // An unknown id gets a blank, transparent icon.
    default: break;
    }
    return QIcon(pixmap);
}

MainToolbar::MainToolbar(QWidget* parent) : fw::ToolBar("Toolbar", parent)
{
    setIconSize(QSize(kSize, kSize));
    QFont small = font();
    small.setPixelSize(10);
    // The bar's text is 10 pixels high, whatever the widget's default font is.
    setFont(small);
}

void MainToolbar::AddButtons()
{
    // Every placed button gets its picture through the tint, as ShowIcons does later.
    auto button = [this](int id, const char* tip) { return AddButton(id, fw::Tinted(ToolbarIcon(id)), tip); };
    button(CM_FIRST, "First");
    button(CM_PREVIOUS, "Previous");
    button(CM_NEXT, "Next");
    button(CM_LAST, "Last");
    // This separator is the anchor that SwapPair inserts after, so the pair's button always comes
    // right after the navigation group.
    s1_ = AddSeparator();
    add_ = button(CM_ADDTOOBSLIST, "Add to Observing List");
    AddSeparator();
    button(CM_TRANSFERTOLOG, "Transfer to Log");
    AddSeparator();
    button(CM_FILTER, "Filter");
    AddSeparator();
    button(CM_SORT, "Sort");
    button(CM_CLOCKS, "Clocks");
    button(CM_EDITFIND, "Find");
    AddSeparator();
    button(CM_FILEPRINT, "Print");
    AddSeparator();
    button(CM_HELPCURSOR, "Help Cursor");
    // The Remove button waits off the bar until the pair swaps.
    remove_ = MakeButton(CM_REMOVEFROMOBSLIST, fw::Tinted(ToolbarIcon(CM_REMOVEFROMOBSLIST)), "Remove from Obs List");
    pairState_ = kAddShown;
    setWindowTitle("Toolbar");
}

bool MainToolbar::SwapPair(QAction* shown, QAction* hidden, int newState)
{
    // Nothing is done before AddButtons has run (s1_ is null), when the requested button is
    // already shown, or when the button to take off is not on the bar.
    if (!s1_ || pairState_ == newState || !Contains(shown)) return false;
    RemoveAction(shown);
    InsertAfter(s1_, hidden);
    pairState_ = newState;
    return true;
}

bool MainToolbar::ShowAddButton()
{
    return SwapPair(remove_, add_, kAddShown);
}

bool MainToolbar::ShowRemoveButton()
{
    return SwapPair(add_, remove_, kRemoveShown);
}

void MainToolbar::ShowIcons()
{
    std::vector<QAction*> buttons;
    // Separators have no picture and are skipped.
    for (QAction* action : actions())
        if (!action->isSeparator()) buttons.push_back(action);
    // The button of the pair that waits off the bar too.
    for (QAction* pair : {add_, remove_})
        if (pair && std::find(buttons.begin(), buttons.end(), pair) == buttons.end()) buttons.push_back(pair);
    // The command id comes from the action's data, so a button whose data holds no id gets the
    // blank picture.
    for (QAction* button : buttons) button->setIcon(fw::Tinted(ToolbarIcon(button->data().toInt())));
}
