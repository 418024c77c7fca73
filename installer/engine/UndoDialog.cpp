/*
 * Window through which the user undoes the changes an uninstall log records, in one of three
 * modes. Advanced shows a list of changes whose undo or keep choice can be set one by one; simple
 * shows a gauge; unattended starts the undo at once without input. UninstallController holds the
 * records, their choices and the run state; the dialog starts, cancels and configures it through
 * its commands, and UndoStarted, Announce, Progress and UndoEnded update the window as the undo
 * goes. Show turns the way the window ended into kFinished, kCancelled or kSwitch.
 */
#include "installer/engine/UndoDialog.h"

#include "installer/engine/OpLogRecord.h"
#include "installer/engine/UninstallController.h"
#include "installer/support/ResString.h"
#include "installer/support/WindowStack.h"

#include <QAbstractButton>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <sstream>
#include <vector>

namespace kw {

namespace {
// The list's and the details' face: a fixed-pitch face, so that columns and colons align.
QFont ListFont()
{
    // The TypeWriter hint and fixed pitch keep a fixed-pitch substitute where Courier New is
    // missing.
    QFont font(QStringLiteral("Courier New"), 9);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// "DLGUNDOASKQUIT": 1 quits as cancelled, 101 as finished, 2 (or closing it) stays.
class AskQuitDialog : public Dialog {
public:
    intptr_t DialogProc(unsigned message, uintptr_t wparam, intptr_t lparam) override
    {
        // The close box counts as "stay", like the stay button.
        if (message == kMsgSysCommand && (wparam & 0xFFF0) == kScClose) {
            EndDialog(UndoDialog::kQuitStay);
            return 1;
        }
        if (message == kMsgCommand) {
            int id = static_cast<int>(wparam);
            // Any other command id is swallowed without ending the dialog.
            if (id == UndoDialog::kQuitCancelled || id == UndoDialog::kQuitStay || id == UndoDialog::kQuitFinished)
                EndDialog(id);
            return 1;
        }
        return Dialog::DialogProc(message, wparam, lparam);
    }
};
} // namespace

UndoDialog::UndoDialog(UninstallController& controller, int mode) : controller_(controller), mode_(mode) {}

const char* UndoDialog::TemplateName(int mode)
{
    switch (mode) {
    case kAdvanced: return "DLGUNDOMAINADV";
    case kUnattended: return "DLGUNDOMAINSLT";
    // Any mode other than advanced and unattended gets the simple template.
    default: return "DLGUNDOMAINSIM";
    }
}

std::string UndoDialog::ChoiceText(int choice)
{
    switch (choice) {
    case kChoiceUndo: return "Undo";
    case kChoiceKeep: return "Keep";
    case kChoiceNever: return "Cannot undo";
    case kChoiceUndone: return "Undone";
    case kChoiceFailed: return "Failed";
    case kChoiceKept: return "Kept";
    default: return "";
    }
}

std::string UndoDialog::AlignedDetails(const std::string& detail)
{
    // Each line "name: value"; the names are right-aligned so that the colons stand in one
    // column. A line without a colon is shown as it is.
    std::vector<std::string> lines;
    std::istringstream in(detail);
    // "Path: a" and "Key name: b" have colons at 4 and 8, so the first line gains four leading
    // spaces; a final newline in detail is not kept.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    size_t width = 0;
    for (const std::string& l : lines) {
        size_t colon = l.find(':');
        if (colon != std::string::npos) width = std::max(width, colon);
    }
    std::string out;
    for (const std::string& l : lines) {
        size_t colon = l.find(':');
        if (!out.empty()) out += '\n';
        out += colon == std::string::npos ? l : std::string(width - colon, ' ') + l;
    }
    return out;
}

int UndoDialog::Show()
{
    if (mode_ == kUnattended) {
        // Shown without input: the undo runs at once and the window goes when it ends.
        if (!CreateModelessDialog(*this, WindowStack::Instance().Top(), TemplateName(mode_)))
            return UninstallController::kCancelled;
        // A window that cannot be made gives cancelled; otherwise the undo runs at once, the
        // window is destroyed, and any undo left makes the result cancelled.
        Window()->show();
        controller_.Undo(*this, false);
        DestroyWindow();
        return controller_.HasUndoLeft() ? UninstallController::kCancelled : UninstallController::kFinished;
    }
    int result = RunDialog(*this, TemplateName(mode_));
    // kSwitch passes through; every result other than kFinished becomes kCancelled.
    if (result == kSwitch) return kSwitch;
    return result == UninstallController::kFinished ? UninstallController::kFinished
                                                    : UninstallController::kCancelled;
}

intptr_t UndoDialog::DialogProc(unsigned message, uintptr_t wparam, intptr_t)
{
    // The run state is read afresh for each message, so commands follow the controller during the
    // undo.
    const bool running = controller_.RunState() == UninstallController::kRunning;
    switch (message) {
    case kMsgInitDialog:
        Init();
        return 1;
    case kMsgDestroy:
        // list_ is cleared so that FillList, ShowState and Announce find no list rather than a
        // destroyed widget.
        gauge_.Detach();
        list_ = nullptr;
        return 1;
    case kMsgSysCommand:
        // Other system commands answer 0 and get the default handling.
        if ((wparam & 0xFFF0) != kScClose) return 0;
        Close();
        return 1;
    case kMsgCommand:
        switch (static_cast<int>(wparam)) {
        case kStart:
            // While the undo runs, Start asks for a cancel; otherwise it starts one, except in
            // unattended mode, where Show has already run it.
            if (running) controller_.RequestCancel();
            else if (mode_ != kUnattended) controller_.Undo(*this, true);
            return 1;
        case kClose:
            Close();
            return 1;
        case kSwitch:
            if (!running && mode_ != kUnattended) EndDialog(kSwitch);
            return 1;
        case kUndoChoice:
        case kKeepChoice:
            // Choices change only in advanced mode and only while nothing runs.
            if (mode_ == kAdvanced && !running)
                SetChoiceOfSelected(wparam == kUndoChoice ? kChoiceUndo : kChoiceKeep);
            return 1;
        default:
            return 1;
        }
    default:
        return 0;
    }
}

void UndoDialog::Init()
{
    Window()->setWindowTitle(QString::fromStdString(ResText(200) + " " + controller_.ProductName()));
    startText_ = ItemText(kStart);
    if (mode_ == kAdvanced) {
        // The list of changes: two columns, the change and its state, the selected row inverted.
        if (QWidget* placeholder = Item(kList)) {
            // The tree takes the placeholder's place and control id and is added under kList in
            // its stead.
            auto* tree = new QTreeWidget(Window());
            tree->setGeometry(placeholder->geometry());
            tree->setColumnCount(2);
            tree->setHeaderHidden(true);
            tree->setRootIsDecorated(false);
            tree->setUniformRowHeights(true);
            tree->setAllColumnsShowFocus(true);
            tree->setSelectionMode(QAbstractItemView::SingleSelection);
            tree->setFont(ListFont());
            tree->header()->setStretchLastSection(false);
            tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
            // The state column holds the longest state text with a margin on either side.
            const QFontMetrics metrics(tree->font());
            int stateWidth = 0;
            // The state column is measured over every code from kChoiceUndo through kChoiceKept,
            // plus one average character on each side.
            for (int choice = kChoiceUndo; choice <= kChoiceKept; ++choice)
                stateWidth = std::max(stateWidth, metrics.horizontalAdvance(QString::fromStdString(ChoiceText(choice))));
            tree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
            tree->header()->resizeSection(1, stateWidth + 2 * metrics.averageCharWidth());
            tree->setProperty("kwControlId", static_cast<int>(kList));
            delete placeholder;
            AddItem(kList, tree);
            list_ = tree;
            // The tree is the connection's context, so the connection ends with the tree.
            QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [this] { ShowSelected(); });
            FillList();
        }
        if (auto* details = qobject_cast<QPlainTextEdit*>(Item(kDetails))) {
            details->setFont(ListFont());
            details->setLineWrapMode(QPlainTextEdit::NoWrap);
            details->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            details->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        ShowSelected();
    } else if (QWidget* bar = Item(kGauge)) {
        gauge_.Attach(bar);
        ShowGauge();
    }
    SetRunning(false);
    if (QWidget* start = Item(kStart)) start->setFocus();
}

void UndoDialog::FillList()
{
    if (!list_) return;
    list_->clear();
    for (const OpLogRecordPtr& r : controller_.Records()) {
        auto* row = new QTreeWidgetItem(list_);
        row->setText(0, QString::fromStdString(r->Summary()));
        row->setText(1, QString::fromStdString(ChoiceText(r->Choice())));
    }
    // Rows follow Records() in order, so a row's index is its record's index; the last one starts
    // selected.
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(list_->topLevelItemCount() - 1));
}

int UndoDialog::SelectedRecord() const
{
    if (!list_ || !list_->currentItem()) return -1;
    int i = list_->indexOfTopLevelItem(list_->currentItem());
    // -1 when there is no list, no current row, or a row past the records.
    return i >= 0 && i < static_cast<int>(controller_.Records().size()) ? i : -1;
}

void UndoDialog::ShowSelected()
{
    if (mode_ != kAdvanced) return;
    int i = SelectedRecord();
    const OpLogRecord* r = i >= 0 ? controller_.Records()[static_cast<size_t>(i)].get() : nullptr;
    const bool running = controller_.RunState() == UninstallController::kRunning;
    for (int id : {kUndoChoice, kKeepChoice}) {
        auto* button = qobject_cast<QAbstractButton*>(Item(id));
        if (!button) continue;
        int choice = id == kUndoChoice ? kChoiceUndo : kChoiceKeep;
        bool checked = r && r->Choice() == choice;
        // Neither is checked for a record that has no choice left.
        button->setAutoExclusive(false);
        // Auto-exclusive buttons refuse to be unchecked, so exclusivity is lifted while the state
        // is set, letting both show unchecked.
        button->setChecked(checked);
        button->setAutoExclusive(true);
        // A checked button stays enabled so the current choice is not greyed out; otherwise the
        // controller decides whether the choice may be taken.
        button->setEnabled(!running && r && (checked || controller_.CanChoose(i, choice)));
    }
    std::string details = r ? r->Detail() : std::string();
    // A file's changes are kept or undone together: the details say how many go with this one.
    const size_t together = r ? controller_.SameFileRecords(i).size() - 1 : 0;
    // SameFileRecords counts this record too: three records of one file give 2 here, and a lone
    // record adds no line.
    if (together > 0) details += "\n" + FormatWithValues(ResText(137).c_str(), {std::to_string(together)});
    SetItemText(kDetails, AlignedDetails(details));
}

void UndoDialog::SetChoiceOfSelected(int choice)
{
    const int i = SelectedRecord();
    // With no row selected nothing changes; otherwise Choose answers the indexes whose choice
    // changed, and each of their rows is redrawn.
    if (i < 0) return;
    // The other changes of the same file follow, and their rows show it.
    for (int changed : controller_.Choose(i, choice)) ShowState(changed);
    ShowSelected();
}

void UndoDialog::ShowState(int record)
{
    if (!list_ || record < 0 || record >= static_cast<int>(controller_.Records().size())) return;
    if (QTreeWidgetItem* row = list_->topLevelItem(record))
        row->setText(1, QString::fromStdString(ChoiceText(controller_.Records()[static_cast<size_t>(record)]->Choice())));
}

void UndoDialog::ShowGauge()
{
    // The share of this uninstall done, from 0 before the start up to 100 at its end: records
    // that nobody undoes (kept, never undoable) are no part of it.
    const int done = controller_.DoneCount();
    const int count = controller_.PendingCount() + done;
    const bool finished = controller_.RunState() == UninstallController::kFinished;
    // 3 done and 1 pending show 75; finished shows 100 whatever the counts, and with nothing to
    // count the gauge stays at 0.
    gauge_.SetPercent(finished ? 100 : count > 0 ? done * 100 / count : 0);
}

void UndoDialog::SetRunning(bool running)
{
    // startText_ keeps the caption Init found, which returns when the run ends.
    SetItemText(kStart, running ? ResText(77) : startText_);
    // Close and Switch are disabled for the run, leaving Start, now a cancel, to act.
    for (int id : {int(kClose), int(kSwitch)})
        if (QWidget* w = Item(id)) w->setEnabled(!running);
    // Once the uninstall has finished there is nothing left to start: Close is the one button
    // left, and the one that Enter presses.
    const bool finished = !running && controller_.RunState() == UninstallController::kFinished;
    auto* start = qobject_cast<QPushButton*>(Item(kStart));
    auto* close = qobject_cast<QPushButton*>(Item(kClose));
    if (start) {
        start->setEnabled(!finished);
        start->setDefault(!finished);
    }
    if (close) {
        close->setDefault(finished);
        if (finished) close->setFocus();
    }
    ShowSelected();
}

void UndoDialog::UndoStarted()
{
    SetItemText(kLabel, ResText(151));
    SetRunning(true);
}

void UndoDialog::Announce(int record)
{
    // The record index is used unchecked, so it must name an existing record.
    const OpLogRecord& r = *controller_.Records()[static_cast<size_t>(record)];
    if (mode_ == kAdvanced) {
        if (list_)
            if (QTreeWidgetItem* row = list_->topLevelItem(record)) {
                // Making the row current fires currentItemChanged, which refreshes the details.
                list_->setCurrentItem(row);
                list_->scrollToItem(row);
            }
    } else {
        SetItemText(kRecordText, r.Summary());
    }
}

void UndoDialog::Progress(int record)
{
    // Advanced mode redraws the record's row and the details; the other modes only move the gauge.
    if (mode_ == kAdvanced) {
        ShowState(record);
        ShowSelected();
    } else {
        ShowGauge();
    }
}

void UndoDialog::UndoEnded()
{
    // The label tells a cancelled run from a finished one.
    SetItemText(kLabel, ResText(controller_.RunState() == UninstallController::kCancelled ? 152 : 153));
    if (mode_ != kAdvanced) ShowGauge();
    SetRunning(false);
}

void UndoDialog::Close()
{
    if (controller_.RunState() == UninstallController::kRunning) {
        // Closing the window while the undo runs asks it to stop, as button 1 does.
        controller_.RequestCancel();
        return;
    }
    if (controller_.RunState() == UninstallController::kNotStarted) {
        // Closing before anything ran is a cancel; closing with no undo left is a finish.
        EndDialog(UninstallController::kCancelled);
    } else if (!controller_.HasUndoLeft()) {
        EndDialog(UninstallController::kFinished);
    } else if (mode_ == kUnattended) {
        EndDialog(UninstallController::kCancelled);
    } else {
        AskQuitDialog ask;
        // A "stay" answer leaves the dialog open.
        int answer = RunDialogWithOwner(ask, Window(), "DLGUNDOASKQUIT");
        if (answer == kQuitCancelled) EndDialog(UninstallController::kCancelled);
        else if (answer == kQuitFinished) EndDialog(UninstallController::kFinished);
    }
}

} // namespace kw
