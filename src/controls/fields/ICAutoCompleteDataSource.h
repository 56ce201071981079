#pragma once

#include <QString>

// The completion source of an auto-completing field: the phrase that
// completes a typed text, with the phrase's own capitalisation, or "".
class ICAutoCompleteDataSource {
public:
    virtual ~ICAutoCompleteDataSource() = default;
    virtual QString ICAutoComplete_hintForText(const QString& text) = 0;
};
