#pragma once

#include "controls/fields/ICAutoCompleteDataSource.h"
#include "controls/fields/ICAutoCompleteListBox.h"
#include "controls/fields/ICEditField.h"

#include <QPointer>

#include <memory>


// An edit field that completes the text being typed from a completion
// source. After each typed character the rest of the first fitting phrase
// is written behind the typed text and selected: typing on keeps or replaces
// the suggestion, Tab, Enter and Return accept it, Escape, the arrows and
// Backspace drop it. On leaving, a text equal to a phrase but for letter
// case takes the phrase's capitalisation (unless DontCorrectCase).
//
// The window's KeyDown sees every key first; True keeps it from the
// completion. LostFocus reaches the window after the case correction.
// A guess box (ICAutoCompleteListBox placed in the same window) can list
// the candidates under the field when UseGuessBox is set.
class ICAutoCompleteEditField : public ICEditField {
public:
    ICAutoCompleteEditField();
    ~ICAutoCompleteEditField() override;

    bool DontAutoComplete = false;
    bool DontCorrectCase = false;
    bool UseGuessBox = false;

    virtual void setDataSource(std::shared_ptr<ICAutoCompleteDataSource> source);
    virtual std::shared_ptr<ICAutoCompleteDataSource> getDataSource() const { return mDataSource; }
    // A text equal to the source's phrase for it but for case takes the
    // phrase's capitalisation.
    virtual void matchTextCase();
    virtual void ShowGuessBox();
    virtual void HideGuessBox();
    // The first guess box among the controls of the field's window.
    virtual ICAutoCompleteListBox* FindGuessBox();
    virtual void SetFocusToGuessBox();

    // The attached guess box, or nullptr.
    ICAutoCompleteListBox* GuessBox() const { return mGuessBox; }

    void OnClose() override;
    bool ApplySetting(const QString& key, const QVariant& value) override;

protected:
    bool EditKeyDown(const QString& key) override;
    void EditLostFocus() override;
    bool EditMouseDown(std::int64_t x, std::int64_t y) override;

private:
    bool boxShown() const;
    bool complete(const QString& key, int selStart);

    std::shared_ptr<ICAutoCompleteDataSource> mDataSource;
    QPointer<ICAutoCompleteListBox> mGuessBox;
};
