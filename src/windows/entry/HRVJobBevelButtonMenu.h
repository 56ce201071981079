#pragma once

#include "fw/ui/BevelButton.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class ICAutoCompleteList;

// The small button beside the time-card editor's job field: its drop-down
// menu lists job labels, and choosing one raises Changed with the row's
// text. It deals in label texts only; the editor keeps the jobs.
class HRVJobBevelButtonMenu : public fw::BevelButton {
public:
    HRVJobBevelButtonMenu();

    // The editor's completion list of the same labels; the button only
    // carries it for the editor.
    std::shared_ptr<ICAutoCompleteList> AutoCompleteList;

    // Raised with the chosen row's text.
    std::function<void(const QString& text)> Changed;

    // Marks the first row equal to text (letter case aside); an empty text
    // marks none, a text no row carries leaves the mark as it was.
    virtual void SelectBySearch(const QString& text);
    // Always 0; the rows are the base's (RowCount).
    virtual std::int64_t ListCount() const { return 0; }

    void OnAction() override;
};
