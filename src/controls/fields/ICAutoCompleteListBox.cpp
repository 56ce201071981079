#include "controls/fields/ICAutoCompleteListBox.h"

#include "controls/fields/ICAutoCompleteEditField.h"
#include "controls/fields/ICAutoCompleteList.h"
#include "fw/core/BackgroundTask.h"
#include "fw/core/TextFunctions.h"
#include "fw/ui/Services.h"

#include <QAbstractItemView>
#include <QTreeView>

#include <algorithm>

ICAutoCompleteListBox::ICAutoCompleteListBox()
    : mGuesses(std::make_shared<QStringList>())
{
}

ICAutoCompleteListBox::~ICAutoCompleteListBox() = default;

void ICAutoCompleteListBox::Attached()
{
    fw::ListBox::Attached();
    // A click must not move the focus before the box has marked itself as
    // focused: the field's focus loss looks at that mark to keep the box up.
    // The box takes the focus itself in OnMouseDown.
    for (QWidget* w : {Widget(), static_cast<QWidget*>(View()),
                       View() ? View()->viewport() : static_cast<QWidget*>(nullptr)})
        if (w)
            w->setFocusPolicy(Qt::TabFocus);
}

void ICAutoCompleteListBox::OnOpen()
{
    SetDefaultRowHeight(kRowHeight);
}

void ICAutoCompleteListBox::loadDataSource(std::shared_ptr<ICAutoCompleteDataSourceGuessList> source)
{
    DeleteAllRows();
    if (!source)
        return;
    std::shared_ptr<QStringList> guesses = source->ICAutoComplete_guessList();
    if (!guesses || guesses->isEmpty())
        return;
    mGuesses = guesses;
    for (const QString& g : *mGuesses) {
        AddRow(g);
        fw::BackgroundTask();
    }
    SetSortedColumn(0);
    Sort();
    // The same order as the rows, so row i shows element i.
    fw::SortTexts(*mGuesses);
    mGLast = mGuesses->size() - 1;
    SetHeight(std::min<int>(kMaxVisibleRows * kRowHeight, int(ListCount()) * kRowHeight) + 2);
}

std::int64_t ICAutoCompleteListBox::SelectLineStartingWith(const QString& text)
{
    const QStringList& g = *mGuesses;
    // After a load that found nothing the guesses of an earlier load are
    // kept while the list has no rows: only rows that exist are chosen.
    const std::int64_t usable = std::min<std::int64_t>(g.size(), ListCount());
    if (mLastGuess >= 0 && mLastGuess < usable && ICAutoCompleteList::PhraseStartsWith(g.at(mLastGuess), text))
        return mLastGuess;
    const std::int64_t last = std::min<std::int64_t>(mGLast, usable - 1);
    for (std::int64_t i = 0; i <= last; ++i) {
        if (ICAutoCompleteList::PhraseStartsWith(g.at(i), text)) {
            SetListIndex(int(i));
            mLastGuess = i;
            return i;
        }
        fw::BackgroundTask();
    }
    SetListIndex(-1);
    return -1;
}

void ICAutoCompleteListBox::showRowInOwner()
{
    if (!Owner)
        return;
    Owner->SetText(SelectedRowValue());
    Owner->SelectAll();
}

void ICAutoCompleteListBox::selectNext()
{
    if (!Owner)
        return;
    const int n = ListCount();
    if (n == 0 || ListIndex() >= n - 1)
        return;
    SetListIndex(ListIndex() + 1);
    showRowInOwner();
}

void ICAutoCompleteListBox::selectPrevious()
{
    if (!Owner || ListIndex() <= 0)
        return;
    SetListIndex(ListIndex() - 1);
    showRowInOwner();
}

void ICAutoCompleteListBox::GiveFocusBack()
{
    if (Owner)
        Owner->SetFocus();
}

void ICAutoCompleteListBox::OnGotFocus()
{
    mHasFocus = true;
}

void ICAutoCompleteListBox::OnLostFocus()
{
    mHasFocus = false;
    if (!Owner || !Owner->hasFocus())
        SetVisible(false);
}

bool ICAutoCompleteListBox::OnMouseDown(int, int)
{
    mHasFocus = true;
    if (Owner)
        Owner->SetFocusToGuessBox();
    else
        SetFocus();
    return false;
}

bool ICAutoCompleteListBox::OnKeyDown(const QString&)
{
    fw::Beep();
    return true;
}

void ICAutoCompleteListBox::OnDoubleClick()
{
    if (!Owner)
        return;
    const QPointer<ICAutoCompleteEditField> owner = Owner;
    owner->SetText(SelectedRowValue());
    owner->SetFocus();
    if (owner)
        owner->SelectAll();
    if (owner)
        owner->HideGuessBox();
}
