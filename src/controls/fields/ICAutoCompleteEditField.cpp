/*
 * Completes typed text from a data source and can show a shared list box of guesses below the
 * field. EditKeyDown screens each key: arrows, tab, return, enter and escape manage the selected
 * suggestion and the box. Other keys go to complete, which appends the hint and selects the added
 * part. The box is the first ICAutoCompleteListBox in the window, found on first show; mGuessBox
 * stays set until HideGuessBox.
 */
#include "controls/fields/ICAutoCompleteEditField.h"

#include "controls/fields/ICAutoCompleteDataSourceGuessList.h"
#include "controls/fields/ICAutoCompleteListBox.h"
#include "fw/core/TextFunctions.h"
#include "fw/ui/Application.h"
#include "fw/ui/RaiseEvent.h"
#include "fw/ui/Services.h"
#include "fw/ui/Window.h"

namespace {

enum : char16_t {
    kEnter = 3,
    kBackspace = 8,
    kTab = 9,
    kReturn = 13,
    kEscape = 27,
    kLeft = 28,
    kRight = 29,
    kUp = 30,
    kDown = 31,
};

} // namespace

ICAutoCompleteEditField::ICAutoCompleteEditField() = default;
ICAutoCompleteEditField::~ICAutoCompleteEditField() = default;

void ICAutoCompleteEditField::setDataSource(std::shared_ptr<ICAutoCompleteDataSource> source)
{
    mDataSource = std::move(source);
}

bool ICAutoCompleteEditField::boxShown() const
{
    return mGuessBox && mGuessBox->Visible();
}

bool ICAutoCompleteEditField::EditKeyDown(const QString& key)
{
    // A true KeyDown answer consumes the key; throughout, true means the key was handled here and
    // false leaves it to the widget.
    if (KeyDown && KeyDown(key))
        return true;
    if (DontAutoComplete || !mDataSource || key.isEmpty())
        return false;
    // Shortcuts such as copy and paste reach the field unchanged.
    if (fw::CommandKey())
        return false;

    const QString text = Text();
    const int L = int(text.size());
    const int s = SelStart();
    const int n = SelLength();
    // Completion works only at the end of the text.
    if (s < L && (n == 0 || s + n < L))
        return false;

    const char16_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    auto dropSuggestion = [&] {
        // London with don selected becomes Lon with the caret at 3; with no selection, or one
        // starting at 0, nothing changes.
        if (n > 0 && s > 0) {
            SetText(text.left(s));
            SetSelStart(s);
            SetSelLength(0);
            return true;
        }
        return false;
    };

    switch (code) {
    case kUp:
        if (mGuessBox) {
            mGuessBox->selectPrevious();
            return true;
        }
        return dropSuggestion();
    case kDown:
        if (mGuessBox) {
            mGuessBox->selectNext();
            return true;
        }
        return dropSuggestion();
    case kLeft:
    case kRight:
        return dropSuggestion();
    case kBackspace:
        return false;
    case kTab:
        // A caret short of the end means a suggestion is selected: it is accepted with its case
        // fixed, and false lets the Tab go on.
        if (s != L) {
            matchTextCase();
            SetSelStart(int(Text().size()));
            SetSelLength(0);
        }
        return false;
    case kReturn:
    case kEnter:
        if (boxShown()) {
            HideGuessBox();
            matchTextCase();
            ICEditField::SelectAll();
            return true;
        }
        matchTextCase();
        SetSelStart(0);
        SetSelLength(int(Text().size()));
        // Without a box, Enter is consumed while Return passes on to the widget.
        return code == kEnter;
    case kEscape:
        if (boxShown()) {
            HideGuessBox();
            return true;
        }
        if (n > 0) {
            SetText(text.left(s) + text.mid(s + n));
            SetSelStart(int(Text().size()));
            SetSelLength(0);
        }
        return false;
    default:
        return complete(key, s);
    }
}

bool ICAutoCompleteEditField::complete(const QString& key, int selStart)
{
    // Text Lo with the caret at 2 and key n gives typed Lon, m 3; a hint of London makes the text
    // Lon plus don with don selected, keeping the case of the typed letters.
    const QString typed = Text().left(selStart) + key;
    const int m = int(typed.size());
    // A field with a limit takes no key beyond it; the widget refuses it.
    if (LimitText() > 0 && m > LimitText())
        return false;
    const QString hint = mDataSource->ICAutoComplete_hintForText(typed);
    // With no hint, the box loses its selection and false lets the widget insert the key itself.
    if (hint.isEmpty()) {
        if (mGuessBox)
            mGuessBox->SetListIndex(-1);
        return false;
    }
    ShowGuessBox();
    if (mGuessBox)
        mGuessBox->SelectLineStartingWith(typed);
    SetText(typed + hint.mid(m));
    SetSelStart(m);
    SetSelLength(int(hint.size()) - m);
    return true;
}

void ICAutoCompleteEditField::matchTextCase()
{
    if (!mDataSource || DontCorrectCase)
        return;
    const QString text = Text();
    const QString hint = mDataSource->ICAutoComplete_hintForText(text);
    if (fw::TextEquals(hint, text))
        SetText(hint);
}

void ICAutoCompleteEditField::EditLostFocus()
{
    // HideGuessBox clears mGuessBox, which lets the case fix and LostFocus below run in the same
    // call.
    if (mGuessBox && !mGuessBox->HasFocus())
        HideGuessBox();
    // A box that has taken the focus stays up; the field is not done yet.
    if (!mGuessBox) {
        matchTextCase();
        fw::RaiseEvent(LostFocus);
    }
}

bool ICAutoCompleteEditField::EditMouseDown(std::int64_t, std::int64_t)
{
    setHasFocusFlag(true);
    return false;
}

void ICAutoCompleteEditField::OnClose()
{
    mDataSource.reset();
}

ICAutoCompleteListBox* ICAutoCompleteEditField::FindGuessBox()
{
    fw::Window* w = TrueWindow();
    if (!w)
        return nullptr;
    for (fw::Control* c : w->Controls())
        if (auto* box = dynamic_cast<ICAutoCompleteListBox*>(c))
            return box;
    return nullptr;
}

void ICAutoCompleteEditField::ShowGuessBox()
{
    if (!UseGuessBox || boxShown())
        return;
    auto guesses = std::dynamic_pointer_cast<ICAutoCompleteDataSourceGuessList>(mDataSource);
    if (!guesses)
        return;
    if (!mGuessBox) {
        mGuessBox = FindGuessBox();
        if (!mGuessBox)
            return;
    }
    mGuessBox->Owner = this;
    mGuessBox->loadDataSource(guesses);
    // The box goes right under the field, as wide as the field, and keeps its own height.
    mGuessBox->SetBounds(Left(), Top() + Height(), Width(), mGuessBox->Height());
    mGuessBox->SetVisible(true);
}

void ICAutoCompleteEditField::HideGuessBox()
{
    if (!mGuessBox)
        return;
    const QPointer<ICAutoCompleteListBox> box = mGuessBox;
    // Cleared before the box hides, so calls reached during SetVisible or DoEvents see no box.
    mGuessBox = nullptr;
    box->SetVisible(false);
    box->DeleteAllRows();
    box->Owner = nullptr;
    if (fw::Application* app = fw::Application::Instance())
        app->DoEvents(-1);
}

void ICAutoCompleteEditField::SetFocusToGuessBox()
{
    if (mGuessBox)
        mGuessBox->SetFocus();
}

bool ICAutoCompleteEditField::ApplySetting(const QString& key, const QVariant& value)
{
    // Each of the three keys is read as a bool and reported as handled; other keys go to
    // ICEditField.
    if (key == QLatin1String("DontAutoComplete")) {
        DontAutoComplete = value.toBool();
        return true;
    }
    if (key == QLatin1String("DontCorrectCase")) {
        DontCorrectCase = value.toBool();
        return true;
    }
    if (key == QLatin1String("UseGuessBox")) {
        UseGuessBox = value.toBool();
        return true;
    }
    return ICEditField::ApplySetting(key, value);
}
