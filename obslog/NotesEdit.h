// NotesEdit: the record form's notes field. It holds at most its limit of characters, the
// same limit the log stores: typing beyond it does nothing, and a paste or drop that would go
// beyond it is refused with a message, so that no note is ever cut without a word. Notes
// already longer (from an older log) are shown whole and may only shrink. Tab moves on to the
// next field; it types no tab character.
#pragma once

#include <QPlainTextEdit>

class NotesEdit : public QPlainTextEdit {
public:
    NotesEdit(QWidget* parent, int limit);

    int Limit() const { return limit_; }
    // Shows a text, whole.
    void SetText(const QString& text);
    // Characters of a text, as the limit counts them (a character beyond the basic plane is
    // one, not the two halves that hold it).
    static int Characters(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The characters the text would have with the selection replaced by the text.
    int LengthWith(const QString& inserted) const;
    // The most characters the field may hold now: its limit, or the longer text it was given.
    int Allowed() const;
    // Puts the text back as it was when anything else took it beyond what it may hold.
    void KeepWithinLimit();

    int limit_;
    QString accepted_;
};
