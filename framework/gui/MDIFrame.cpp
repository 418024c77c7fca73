/*
 * Builds the MDI main window's menu bar from the frame's menu description merged with the active
 * child's, and rebuilds it whenever a child is activated or the description or recent-file list
 * changes. Menu items, accelerator keys and tool bar buttons all carry a command id into
 * RouteCommand, which offers it to the command filter, then to the chain of active view window,
 * active child, client and frame, then to the document manager. QueryRoute walks the same chain to
 * set enabled and checked states when a menu opens, and again when an item fires. Activation of a
 * child updates the document manager, menus, tool bar and title. Local files dropped on the frame
 * or the client's viewport go to the drop handler.
 */
#include "framework/gui/MDIFrame.h"

#include "framework/gui/DocManager.h"
#include "framework/gui/Document.h"
#include "framework/gui/MDIChild.h"
#include "framework/gui/MDIClient.h"
#include "framework/gui/RecentFiles.h"
#include "framework/gui/StatusBar.h"
#include "framework/gui/ToolBar.h"
#include "framework/gui/View.h"

#include "framework/gui/MenuDescr.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

namespace fw {

// Returns an empty list for a null payload or one without URLs. Non-local URLs are skipped, and
// the rest keep their order.
std::vector<std::string> LocalFilesOf(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

MDIFrame::MDIFrame(const std::string& title, MenuDescr menu, MDIClient* client, QWidget* parent)
    : QMainWindow(parent), ControlHost(this), menu_(std::move(menu)),
      client_(client ? client : new MDIClient())
{
    setWindowTitle(QString::fromStdString(title));
    // Kept apart from the window title, which UpdateTitle later extends with the document's title.
    title_ = title;
    setCentralWidget(client_);
    setAcceptDrops(true);
    // Files dropped on the client (its viewport takes the drop) come here too.
    client_->viewport()->setAcceptDrops(true);
    // Lets eventFilter catch drag and drop on the viewport and pass them to the frame's own
    // handlers.
    client_->viewport()->installEventFilter(this);
    // The argument is ignored, because ChildActivated asks the client for the active child. A null
    // sub-window, sent when the last child goes, is handled the same way.
    connect(client_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { ChildActivated(); });
    // Registered on the frame, the last host of the chain, so an inner host handling CM_EXIT takes
    // it first.
    OnCommand(CM_EXIT, [this] { close(); });
    // No child exists yet, so the bar shows menu_ alone.
    RebuildMenuBar();
}

MDIFrame::~MDIFrame()
{
    // The children go before the frame's own parts: their views tell the document manager.
    disconnect(client_, nullptr, this, nullptr);
    for (MDIChild* child : client_->Children()) delete child;
}

void MDIFrame::SetDocManager(DocManager* manager)
{
    docManager_ = manager;
    // A null manager is accepted; RouteCommand and QueryRoute then skip the manager step.
    if (docManager_) docManager_->SetOwnerWindow(this);
}

// --- menus ---------------------------------------------------------------------------

void MDIFrame::SetMenuDescr(MenuDescr menu)
{
    menu_ = std::move(menu);
    RebuildMenuBar();
}

MDIChild* MDIFrame::GetActiveChild() const
{
    return client_->GetActiveChild();
}

View* MDIFrame::GetActiveView() const
{
    MDIChild* child = GetActiveChild();
    return child ? child->GetView() : nullptr;
}

MenuDescr MDIFrame::CurrentMenu() const
{
    MDIChild* child = GetActiveChild();
    // A child with an empty menu leaves the frame's menu unmerged.
    if (!child || child->GetMenuDescr().IsEmpty()) return menu_;
    return MenuDescr::Merge(menu_, child->GetMenuDescr());
}

void MDIFrame::RebuildMenuBar()
{
    QMenuBar* bar = menuBar();
    bar->clear();
    const MenuDescr shown = CurrentMenu();
    for (const MenuItem& popup : shown.Popups()) {
        QMenu* menu = bar->addMenu(MenuItemLabel(popup.text));
        FillMenu(menu, popup.items);
        // Connected after FillMenu's enabler handler, so the window list is added after the
        // enablers have run over the popup.
        if (popup.text == kWindowPopup)
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { ListWindows(menu); });
    }
}

// The open windows at the end of the window menu, numbered in the order they were opened,
// the active one checked; choosing one activates it.
void MDIFrame::ListWindows(QMenu* menu)
{
    // Marks the list entries and their separator, so each opening removes the previous list before
    // adding the current one.
    static const char* const kListed = "fwWindowListEntry";
    for (QAction* action : menu->actions())
        if (action->property(kListed).toBool()) {
            menu->removeAction(action);
            delete action;
        }
    const QList<QMdiSubWindow*> windows = client_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) return;
    menu->addSeparator()->setProperty(kListed, true);
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        ++number;
        const QString title = window->windowTitle();
        // Only the first nine entries get a mnemonic. For example, the third window titled
        // "Sample" reads "&3 Sample", while the twelfth reads "12 Sample" with no key.
        QString label = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                    : QStringLiteral("%1 %2").arg(number).arg(title);
        QAction* entry = menu->addAction(label);
        entry->setProperty(kListed, true);
        entry->setCheckable(true);
        entry->setChecked(window == client_->activeSubWindow());
        // A QPointer, so that a window closed after the list was built leaves a null pointer and
        // the entry does nothing.
        connect(entry, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (!window) return;
            if (window->isMinimized()) window->showNormal();
            client_->setActiveSubWindow(window);
        });
    }
}

void MDIFrame::FillMenu(QMenu* menu, const std::vector<MenuItem>& items)
{
    // Each popup and sub-popup prepares itself when it opens. Because PrepareMenu also recurses
    // into sub-menus, nested items are refreshed from either level.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { PrepareMenu(menu); });
    for (const MenuItem& item : items) {
        if (item.IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        if (item.IsPopup()) {
            FillMenu(menu->addMenu(MenuItemLabel(item.text)), item.items);
            continue;
        }
        // The recent files stand before Exit, after a separator of their own.
        if (item.id == CM_EXIT && recent_ && !recent_->Files().empty()) {
            for (int i = 0; i < static_cast<int>(recent_->Files().size()); ++i) {
                QAction* entry = menu->addAction(QString::fromStdString(recent_->MenuText(i)));
                int id = CM_MRU_FIRST + i;
                entry->setData(id);
                // Recent-file entries route their id directly.
                connect(entry, &QAction::triggered, this, [this, id] { RouteCommand(id); });
            }
            menu->addSeparator();
        }
        QAction* action = menu->addAction(MenuItemLabel(item.text));
        int id = item.id;
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] {
            // The menu was prepared when it opened; the state may have changed since.
            if (QueryRoute(id).enabled) RouteCommand(id);
        });
    }
}

// Actions whose id is 0 are left untouched. BF_UNCHECKED makes an item non-checkable, and any
// other state makes it checkable but ticked only for BF_CHECKED.
void MDIFrame::PrepareMenu(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        if (action->menu()) {
            PrepareMenu(action->menu());
            continue;
        }
        int id = CommandIdOf(action);
        if (id == 0) continue;
        CommandEnabler ce = QueryRoute(id);
        action->setEnabled(ce.enabled);
        action->setCheckable(ce.check != BF_UNCHECKED);
        action->setChecked(ce.check == BF_CHECKED);
    }
}

void MDIFrame::PrepareMenus()
{
    for (QAction* top : menuBar()->actions())
        if (top->menu()) PrepareMenu(top->menu());
}

// Searches depth-first in menu-bar order, and the first action with the id wins. The std::function
// is what lets the lambda call itself.
QAction* MDIFrame::MenuAction(int id) const
{
    std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                if (QAction* found = find(a->menu())) return found;
            } else if (!a->isSeparator() && CommandIdOf(a) == id) {
                return a;
            }
        }
        return nullptr;
    };
    for (QAction* top : menuBar()->actions())
        if (top->menu())
            if (QAction* found = find(top->menu())) return found;
    return nullptr;
}

void MDIFrame::SetAccelerators(std::vector<Accelerator> table)
{
    // The old table's actions are deleted, so its keys stop firing.
    for (QAction* a : acceleratorActions_) delete a;
    acceleratorActions_.clear();
    accelerators_ = std::move(table);
    for (const Accelerator& accel : accelerators_) {
        // Each key becomes a window-wide shortcut on the frame, and its trigger goes through
        // PressAccelerator so that a disabled command's key does nothing.
        auto* action = new QAction(this);
        action->setShortcut(accel.key);
        action->setShortcutContext(Qt::WindowShortcut);
        QKeySequence key = accel.key;
        connect(action, &QAction::triggered, this, [this, key] { PressAccelerator(key); });
        addAction(action);
        acceleratorActions_.push_back(action);
    }
}

int MDIFrame::AcceleratorCommand(const QKeySequence& key) const
{
    // With duplicate keys the first entry's id wins. Because 0 means no entry, 0 cannot serve as a
    // command id here.
    for (const Accelerator& accel : accelerators_)
        if (accel.key == key) return accel.id;
    return 0;
}

bool MDIFrame::PressAccelerator(const QKeySequence& key)
{
    int id = AcceleratorCommand(key);
    // As with a menu, a disabled command's key does nothing.
    if (id == 0 || !QueryRoute(id).enabled) return false;
    return RouteCommand(id);
}

void MDIFrame::SetRecentFiles(RecentFiles* recent)
{
    recent_ = recent;
    // Rebuilt because the recent-file entries are laid into the menus at build time.
    RebuildMenuBar();
}

// --- commands ------------------------------------------------------------------------

std::vector<ControlHost*> MDIFrame::Chain() const
{
    // Innermost first: the view's window (only when it is a ControlHost), the child, the client,
    // then the frame. With no active child, the chain holds just the client and the frame.
    std::vector<ControlHost*> chain;
    if (MDIChild* child = GetActiveChild()) {
        if (View* view = child->GetView())
            if (auto* host = dynamic_cast<ControlHost*>(view->GetWindow())) chain.push_back(host);
        chain.push_back(child);
    }
    chain.push_back(client_);
    chain.push_back(const_cast<MDIFrame*>(this));
    return chain;
}

bool MDIFrame::RouteCommand(int id)
{
    // A command the filter takes skips the chain and also the deferred tool bar refresh below.
    if (commandFilter_ && commandFilter_(id)) return true;
    bool handled = false;
    for (ControlHost* host : Chain())
        if (host->SendCommand(id)) {
            handled = true;
            break;
        }
    if (!handled && docManager_) handled = docManager_->EvCommand(id);
    // The command may have changed what the tool bar should show.
    QTimer::singleShot(0, this, [this] { UpdateCommandStates(); });
    return handled;
}

CommandEnabler MDIFrame::QueryRoute(int id) const
{
    CommandEnabler ce;
    ce.id = id;
    for (ControlHost* host : Chain()) {
        // Inner hosts decide first. If the child handles an id without an enabler and the frame
        // has an enabler for it, the child's default state is returned and the frame's enabler
        // never runs.
        if (host->HasEnabler(id)) return host->QueryCommand(id);
        if (host->HandlesCommand(id)) return ce;
    }
    // The document manager is asked only for ids it says it handles; otherwise the command ends
    // disabled.
    if (docManager_ && docManager_->HandlesCommand(id)) {
        docManager_->CommandEnable(ce);
        return ce;
    }
    ce.Enable(false);
    return ce;
}

void MDIFrame::UpdateCommandStates()
{
    if (toolBar_) toolBar_->UpdateStates();
}

// --- decorations ---------------------------------------------------------------------

void MDIFrame::InsertToolBar(ToolBar* bar)
{
    // Only the latest bar is tracked for UpdateCommandStates.
    toolBar_ = bar;
    // Buttons pass the same enabled check as menu items before routing.
    bar->SetRouting([this](int id) { if (QueryRoute(id).enabled) RouteCommand(id); },
                    [this](int id) { return QueryRoute(id); });
    addToolBar(Qt::TopToolBarArea, bar);
    bar->show();
    bar->UpdateStates();
}

void MDIFrame::RemoveToolBar(ToolBar* bar)
{
    removeToolBar(bar);
    bar->hide();
}

void MDIFrame::InsertStatusBar(StatusBar* bar)
{
    // Hands the bar to QMainWindow.
    setStatusBar(bar);
}

// --- children ------------------------------------------------------------------------

MDIChild* MDIFrame::FrameView(View& view, MenuDescr menu, bool minimized, bool maximized)
{
    auto* child = new MDIChild(*client_, view, std::move(menu));
    ShowChild(child, minimized, maximized);
    return child;
}

void MDIFrame::ShowChild(MDIChild* child, bool minimized, bool maximized)
{
    // Created before ChildActivated, so the new child is already the one the client reports as
    // active.
    child->Create(minimized, maximized);
    ChildActivated();
}

void MDIFrame::ChildActivated()
{
    // The document manager learns the active view first, and menus and tool bar states are
    // recomputed after that.
    if (docManager_) docManager_->SetActiveView(GetActiveView());
    RebuildMenuBar();
    UpdateCommandStates();
    // The frame's title follows the active document's title as its children show it.
    for (MDIChild* child : client_->Children()) child->installEventFilter(this);
    UpdateTitle();
}

std::string MDIFrame::TitleFor(const std::string& programTitle, const std::string& documentTitle)
{
    // An empty document title gives the program title unchanged.
    return documentTitle.empty() ? programTitle : programTitle + " - [" + documentTitle + "]";
}

void MDIFrame::UpdateTitle()
{
    const View* view = GetActiveView();
    // Kept in shownTitle_ so that changeEvent can restore it.
    shownTitle_ = QString::fromStdString(TitleFor(title_, view ? view->GetDocument().GetTitle() : std::string()));
    // Set only when it differs, which avoids a redundant title-change event.
    if (windowTitle() != shownTitle_) setWindowTitle(shownTitle_);
}

void MDIFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The client merges a maximised child's title into the frame's: the frame's own comes back.
    if (event->type() == QEvent::WindowTitleChange && !shownTitle_.isEmpty() && windowTitle() != shownTitle_)
        setWindowTitle(shownTitle_);
}

// --- closing, timers, drops ----------------------------------------------------------

void MDIFrame::EvTimer(int id)
{
    // Without a handler, ticks are dropped.
    if (timerHandler_) timerHandler_(id);
}

void MDIFrame::closeEvent(QCloseEvent* event)
{
    // Without a canClose_ hook, the frame closes normally.
    if (canClose_ && !canClose_()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MDIFrame::DropFiles(const std::vector<std::string>& paths)
{
    // Empty lists and a missing handler are ignored.
    if (dropHandler_ && !paths.empty()) dropHandler_(paths);
}

void MDIFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Left unaccepted unless at least one local file is carried, so other drags cannot be dropped.
    if (!LocalFilesOf(event->mimeData()).empty()) event->acceptProposedAction();
}

void MDIFrame::dropEvent(QDropEvent* event)
{
    auto paths = LocalFilesOf(event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    DropFiles(paths);
}

bool MDIFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A maximise or restore counts along with a title change, since either can alter what the
    // frame shows.
    if ((event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowStateChange) &&
        dynamic_cast<MDIChild*>(watched))
        UpdateTitle();
    if (watched == client_->viewport()) {
        if (event->type() == QEvent::DragEnter) {
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            // Consumed so the client does not also process the drag.
            return true;
        }
        if (event->type() == QEvent::Drop) {
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace fw
