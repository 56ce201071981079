#pragma once

#include <QStringList>
#include <memory>

// A source that can also list every candidate phrase for a guess box.
// The array handed out is shared: a guess box sorts it in place, and the
// source sees that order from then on.
class ICAutoCompleteDataSourceGuessList {
public:
    virtual ~ICAutoCompleteDataSourceGuessList() = default;
    virtual std::shared_ptr<QStringList> ICAutoComplete_guessList() = 0;
};
