/*
 * A combo box whose items pair a text with a nonzero id, loaded from and stored into a CBdata
 * list. Ids select items; typed text is either matched to an existing item or, when CBdata accepts
 * its form, added with the next free id.
 */
#include "ui/TurboComboBox.h"

#include "framework/gui/MessageBox.h"

TurboComboBox::TurboComboBox(QWidget* parent, int textLimit, bool sorted) : fw::ComboBox(parent, true, textLimit, sorted)
{
}

std::int32_t TurboComboBox::LoadChoices(const CBdata& list)
{
    listName_ = list.Name();
    listId_ = list.ListId();
    for (const auto& e : list.Entries()) {
        // Entries with empty text or id 0 are skipped, as AddText refuses them too.
        if (e.text.empty() || e.id == 0)
            continue;
        SetItemData(AddString(e.text), e.id);
    }
    if (list.CurrentId() != 0)
        SelectId(list.CurrentId());
    return list.Count();
}

std::int32_t TurboComboBox::StoreChoices(CBdata& list) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const std::string text = GetString(i);
        const long id = GetItemData(i);
        if (!text.empty() && id != 0)
            list.AddOrReplace(CBentry(text, static_cast<std::int32_t>(id)));
    }
    // With nothing selected, GetSelectedId gives CB_ERR, which is stored as the current id.
    list.SetCurrentId(static_cast<std::int32_t>(GetSelectedId()));
    return 1;
}

long TurboComboBox::GetSelectedId() const
{
    const int i = GetSelIndex();
    return i < 0 ? fw::CB_ERR : GetItemData(i);
}

int TurboComboBox::SelectId(long id)
{
    // An unknown id returns 0 and leaves the selection as it was.
    const int i = FindItemData(id);
    if (i == fw::CB_ERR)
        return 0;
    SetSelIndex(i);
    return 1;
}

std::string TurboComboBox::GetSelectedText() const
{
    return GetSelString();
}

bool TurboComboBox::IsNewText(const std::string& text) const
{
    if (text.empty())
        return false;
    // The comparison is exact and case-sensitive.
    for (int i = 0; i < GetCount(); ++i)
        if (GetString(i) == text)
            return false;
    return true;
}

// Returns 0 for an empty or existing text, -1 for id 0, otherwise the new item's index.
int TurboComboBox::AddText(const std::string& text, long id)
{
    if (!IsNewText(text))
        return 0;
    if (id == 0)
        return -1;
    const int index = AddString(text);
    SetItemData(index, id);
    return index;
}

long TurboComboBox::NextFreeId() const
{
    // The largest id plus one, as unsigned: ids 3 and 7 give 8, an empty box gives 1, and a sum
    // that wraps to 0 gives 1.
    std::uint32_t largest = 0;
    for (int i = 0; i < GetCount(); ++i)
        largest = std::max(largest, static_cast<std::uint32_t>(GetItemData(i)));
    return static_cast<std::int32_t>(largest + 1u) == 0 ? 1 : static_cast<std::int32_t>(largest + 1u);
}

int TurboComboBox::CommitEditText()
{
    std::string text = GetText();
    // The typed text is cut to the limit before it is matched or added.
    if (GetTextLimit() > 0 && static_cast<int>(text.size()) > GetTextLimit())
        text.resize(static_cast<std::size_t>(GetTextLimit()));
    const int found = FindString(text, 0);
    if (found != fw::CB_ERR) {
        SetSelIndex(found);
        return 0;
    }
    if (!text.empty() && !AcceptTypedEntry(this, text, kInvalidEntryCaption)) {
        // The item selected before the user typed over it (Qt keeps it as its current one).
        if (currentIndex() >= 0)
            SetSelIndex(currentIndex());
        else
            ClearText();
        return -1;
    }
    const int index = AddText(text, NextFreeId());
    // AddText also returns 0 for empty text, so comparing the item's text keeps item 0 from being
    // selected then.
    if (index >= 0 && GetString(index) == text)
        SetSelIndex(index);
    return 1;
}

bool TurboComboBox::AcceptTypedEntry(QWidget* parent, const std::string& text, const std::string& caption)
{
    // Shows kEntryRule in a message box with the given caption when CBdata rejects the text's
    // form.
    if (CBdata::FitsTextForm(text))
        return true;
    fw::MessageBox(parent, kEntryRule, caption, fw::MB_OK | fw::MB_ICONEXCLAMATION);
    return false;
}
