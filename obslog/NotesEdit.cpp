/*
 * Keeps the notes field within what Allowed permits: a key press that would go beyond it is
 * dropped with a beep, a paste or drop is refused with a message, and any other change that goes
 * beyond it is undone by restoring accepted_. Each change within bounds becomes the new accepted_,
 * so an over-long note given by SetText may only shrink.
 */
#include "obslog/NotesEdit.h"

#include "framework/gui/MessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

NotesEdit::NotesEdit(QWidget* parent, int limit) : QPlainTextEdit(parent), limit_(limit)
{
    // Tab and Shift+Tab move on to the next or previous field, as from every field of a form.
    setTabChangesFocus(true);
    // The catch-all for changes that the key and paste checks do not see.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { KeepWithinLimit(); });
}

void NotesEdit::SetText(const QString& text)
{
    // Set before the text, so the check that setPlainText triggers measures the note against
    // itself and keeps it whole.
    accepted_ = text;
    setPlainText(accepted_);
}

int NotesEdit::Characters(const QString& text)
{
    int count = 0;
    // Low surrogates are skipped, so a surrogate pair counts as one character.
    for (const QChar c : text)
        if (!c.isLowSurrogate()) ++count;
    return count;
}

int NotesEdit::LengthWith(const QString& inserted) const
{
    const QTextCursor cursor = textCursor();
    const QString text = toPlainText();
    const QString selected = text.mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    // Text of 100 characters with 10 selected and 3 typed would hold 93.
    return Characters(text) - Characters(selected) + Characters(inserted);
}

int NotesEdit::Allowed() const
{
    return std::max(limit_, Characters(accepted_));
}

void NotesEdit::keyPressEvent(QKeyEvent* event)
{
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    // Return, Enter and printable text without Control insert; other keys, such as moves,
    // deletions and shortcuts, pass unchecked.
    const bool inserts = lineBreak || (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier));
    if (inserts && LengthWith(lineBreak ? QStringLiteral("\n") : text) > Allowed()) {
        QApplication::beep();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NotesEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) {
        const int length = LengthWith(source->text());
        if (length > Allowed()) {
            fw::MessageBox(this,
                           "The notes hold at most " + std::to_string(limit_) + " characters; with the text pasted they would have " +
                               std::to_string(length) + ". Nothing was pasted.",
                           "Notes", fw::MB_OK | fw::MB_ICONEXCLAMATION);
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void NotesEdit::KeepWithinLimit()
{
    const QString text = toPlainText();
    if (Characters(text) <= Allowed()) {
        accepted_ = text;
        return;
    }
    // Signals are blocked so that restoring the text does not call this again.
    const QSignalBlocker block(this);
    setPlainText(accepted_);
    moveCursor(QTextCursor::End);
}
