/*
 * Shows the installer's help file and maps F1 to per-window help. A Qt event filter sees each key
 * release in the application and passes it to OnKey. OnKey resolves the window's help context
 * through its dialog and calls Show. Show hands the request to a HelpSeam responder when one is
 * installed and to the help viewer otherwise. A missing file gets a message box instead. The
 * single HelpFile instance holds the owner, path, default context and filter, and a StateReset
 * restores it.
 */
#include "installer/support/HelpFile.h"

#include "framework/gui/Help.h"
#include "framework/stream/StateReset.h"
#include "framework/sys/WinRoot.h"
#include "installer/support/DialogBox.h"
#include "installer/support/FilePath.h"
#include "installer/support/MessageBoxDialog.h"
#include "installer/support/ResString.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kw {

namespace {

// Sees every key of the program before its windows do; F1 released (not repeated) becomes
// help for the window it was pressed in.
class HelpKeyWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::KeyRelease || !widget) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // An auto-repeated key is passed as repeat count 2, which OnKey refuses. The return value
        // tells Qt whether the event was consumed.
        return HelpFile::Instance().OnKey(key->key(), key->isAutoRepeat() ? 2 : 1, true, widget->window());
    }
};

} // namespace

void HelpFile::WatchHelpKey(bool on)
{
    // The filter is installed only once and only while an application object exists.
    if (on && !watch_ && qApp) {
        watch_ = new HelpKeyWatch;
        qApp->installEventFilter(watch_);
    } else if (!on && watch_) {
        if (qApp) qApp->removeEventFilter(watch_);
        delete watch_;
        watch_ = nullptr;
    }
}

HelpFile& HelpFile::Instance()
{
    static HelpFile help;
    return help;
}

void HelpFile::Reset()
{
    HelpFile& help = Instance();
    // Removes and deletes the filter first, because the assignment below drops watch_ without
    // deleting it.
    help.WatchHelpKey(false);
    help = HelpFile();
}

namespace {
const fw::StateReset resetHelpFile{HelpFile::Reset};
} // namespace

void HelpFile::Set(QWidget* owner, const char* path, int defaultContext)
{
    owner_ = owner;
    path_ = path ? path : "";
    defaultContext_ = defaultContext;
}

void HelpFile::Quit() { Show(kHelpQuit, 0); }

bool HelpFile::Show(unsigned command, intptr_t context, const char* key)
{
    bool exists = !path_.empty() && PathExists(path_.c_str());
    // A context of -1 is handled like a missing file, so it shows the message box.
    if (exists && !(command == kHelpContext && context == -1)) {
        HelpRequest r{path_, command, context, key ? key : ""};
        if (auto& answer = HelpSeam::Current()) return answer(r);
        // Without a responder, quitting only succeeds; the viewer is not asked.
        if (command == kHelpQuit) return true;
        std::string host;
        fw::WinRoot* root = fw::WinRoot::Current();
        bool link = false;
        // The help file is handed to the viewer only when WinRoot translates the path and reports
        // link as false; otherwise the previously set file stays.
        if (root && root->ToHost(path_, host, &link) && !link) fw::SetHelpFile(host);
        return fw::ShowHelp(command == kHelpContext ? static_cast<int>(context) : 0);
    }
    if (command == kHelpQuit) return true;
    char text[kResStringSize], caption[kResStringSize];
    LoadResString(text, 11);
    LoadResString(caption, 12);
    MessageBoxDialog box;
    box.SetText("%s", text);
    box.SetStandardIcon(MessageBoxDialog::kIconAsterisk);
    box.SetButtons(MessageBoxDialog::kOk);
    box.RunWithOwner(owner_, caption);
    return false;
}

bool HelpFile::ShowForWindow(QWidget* window)
{
    int context = 0;
    if (Dialog* d = DialogOf(window)) {
        // The window word is cleared, and then the dialog is sent kCmdHelpContext; a dialog that
        // answers leaves its context there. A result of 0 falls back to the default context.
        d->SetWindowWord0(0);
        d->Command(kCmdHelpContext);
        context = d->WindowWord0();
    }
    return ShowContext(context ? context : defaultContext_);
}

bool HelpFile::ShowForActiveWindow() { return ShowForWindow(QApplication::activeWindow()); }

bool HelpFile::OnKey(int key, int repeatCount, bool released, QWidget* window)
{
    // Handles only a single, non-repeated release of F1; anything else is left for other handlers.
    if (key != Qt::Key_F1 || repeatCount != 1 || !released) return false;
    if (!window) window = QApplication::activeWindow();
    if (!window) return false;
    ShowForWindow(window);
    return true;
}

} // namespace kw
