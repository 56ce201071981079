#pragma once

#include "controls/fields/ICAutoCompleteDataSourceGuessList.h"
#include "fw/ui/ListBox.h"

#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <memory>

class ICAutoCompleteEditField;

// The drop-down list of candidate phrases that an auto-completing field can
// show under itself: one sorted row per phrase, at most six rows high. The
// field places, shows and hides it and drives its selection while the user
// types; a double click copies a row into the field; the box hides itself
// when it loses the focus while its field does not have it. Keys typed into
// the box only beep.
//
// Nothing here dereferences a missing owner or guess list, and no row is
// ever selected that the list does not hold.
class ICAutoCompleteListBox : public fw::ListBox {
public:
    static constexpr int kRowHeight = 17;
    static constexpr int kMaxVisibleRows = 6;

    ICAutoCompleteListBox();
    ~ICAutoCompleteListBox() override;

    // Refills the rows from the source's guess list and sets the height.
    // The list's own array is kept and sorted in place.
    virtual void loadDataSource(std::shared_ptr<ICAutoCompleteDataSourceGuessList> source);
    // Selects the first row starting with text (the remembered one first);
    // its index, or -1 (selection cleared) when none does.
    virtual std::int64_t SelectLineStartingWith(const QString& text);
    // Move the selection one row and copy that row into the owner field.
    virtual void selectNext();
    virtual void selectPrevious();

    // True from a press on the box or its gaining the focus until it loses it.
    // (Hides fw::Control::HasFocus on purpose: this is the box's own flag.)
    bool HasFocus() const { return mHasFocus; }

    // The field served; set by the field before each load, cleared when it
    // hides the box.
    QPointer<ICAutoCompleteEditField> Owner;

    // The guesses of the last load that found any, sorted; row i shows
    // element i.
    std::shared_ptr<QStringList> Guesses() const { return mGuesses; }

    void OnOpen() override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    bool OnMouseDown(int x, int y) override;
    bool OnKeyDown(const QString& key) override;
    void OnDoubleClick() override;

protected:
    void Attached() override;

private:
    void GiveFocusBack();
    void showRowInOwner();

    bool mHasFocus = false;
    std::int64_t mGLast = 0;
    std::shared_ptr<QStringList> mGuesses;
    std::int64_t mLastGuess = 0;
};
