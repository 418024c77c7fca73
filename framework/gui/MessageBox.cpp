/*
 * Shows modal message boxes in the platform's style-word convention, mapping button, icon and
 * default-button bits onto a QMessageBox and its answer back onto a button id. An installed seam
 * responder answers first; headless runs report the box and pick an answer without a window.
 * ScriptedMessageBoxes installs such a responder that records calls and replays scripted answers.
 */
#include "framework/gui/MessageBox.h"
#include "framework/gui/CaptionRoom.h"
#include "framework/gui/Headless.h"
#include "framework/gui/IconTint.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QString>

#include <utility>

namespace fw {

// A one-character title, distinct from the empty one, that MessageBox turns into an empty caption
// instead of "Error".
const std::string kEmptyCaption(1, '\0');

namespace {

// Widens the box so that the window manager can show its whole caption.
void FitCaption(QMessageBox& box)
{
    // A box without a grid layout is left at its natural width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const int width = CaptionRoom(box, box.windowTitle());
    // The spacer fills a new bottom row spanning every column, so only the box's width grows.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

struct ButtonDef {
    QMessageBox::StandardButton button;
    int id;
};

std::vector<ButtonDef> ButtonsOf(unsigned style)
{
    // Values 6 to 15 in the low four bits fall back to OK alone.
    switch (style & 0x0F) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY},
                {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO},
                {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

std::size_t DefaultIndex(unsigned style, std::size_t count)
{
    // Bits 8 to 11 give the index. For example, MB_YESNOCANCEL | MB_DEFBUTTON2 (0x103) gives index
    // 1, the No button, while MB_YESNO | MB_DEFBUTTON3 gives index 2, which is out of range and so
    // falls back to 0, Yes.
    std::size_t index = (style >> 8) & 0x0F;
    return index < count ? index : 0;
}

} // namespace

int DefaultMessageBoxAnswer(unsigned style)
{
    auto buttons = ButtonsOf(style);
    return buttons[DefaultIndex(style, buttons.size())].id;
}

int MessageBox(QWidget* parent, const std::string& text, const std::string& title, unsigned style)
{
    // The title is mapped before the seam is asked, so responders see an empty title for
    // kEmptyCaption and "Error" for an empty title.
    MessageBoxCall call{title == kEmptyCaption ? std::string() : title.empty() ? std::string("Error") : title, text,
                        style};
    if (auto& answer = MessageBoxSeam::Current())
        return answer(call);
    if (IsHeadless()) {
        ReportHeadlessModal("message box \"" + call.title + "\": " + call.text);
        // The first Cancel or No in button order is returned. For MB_YESNOCANCEL that is No, which
        // comes before Cancel.
        for (const auto& b : ButtonsOf(style))
            if (b.id == IDCANCEL || b.id == IDNO) return b.id;
        return DefaultMessageBoxAnswer(style);
    }

    QMessageBox box(parent);
    // An empty title would let the window manager show the program's name instead: a blank
    // keeps the caption empty.
    box.setWindowTitle(call.title.empty() ? QStringLiteral(" ") : QString::fromStdString(call.title));
    box.setText(QString::fromStdString(call.text));
    // Bits 0x50 and above show no icon.
    switch (style & 0xF0) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    // Only a box that already has an icon is tinted.
    if (IconTint().isValid() && !box.iconPixmap().isNull()) box.setIconPixmap(Tinted(box.iconPixmap()));
    auto buttons = ButtonsOf(style);
    QMessageBox::StandardButtons set;
    for (const auto& b : buttons) set |= b.button;
    box.setStandardButtons(set);
    box.setDefaultButton(buttons[DefaultIndex(style, buttons.size())].button);
    FitCaption(box);
    // exec returns the StandardButton pressed, which is matched back to its id.
    int pressed = box.exec();
    for (const auto& b : buttons)
        if (pressed == b.button) return b.id;
    // Closed without a button (Escape on a box without Cancel): the box's escape answer.
    for (const auto& b : buttons)
        if (b.id == IDCANCEL || b.id == IDNO) return b.id;
    // Only an OK-only box reaches this point, and it answers IDOK.
    return buttons.front().id;
}

ScriptedMessageBoxes::ScriptedMessageBoxes(std::vector<int> answers)
    : answers_(std::move(answers)),
      responder_([this](const MessageBoxCall& call) {
          calls_.push_back(call);
          // Answers are consumed by index, so ones added by Answer after construction are used in
          // turn. Clear resets the recorded calls but not the script.
          if (next_ < answers_.size()) return answers_[next_++];
          return DefaultMessageBoxAnswer(call.style);
      })
{
}

}  // namespace fw
