#pragma once

// Marks the span in which a document parses its file. Every block made
// then is loaded from its payload right after its Open handler has run, so
// the handlers skip the defaults that cost time (reading the clock, date
// arithmetic); opening a file of a million entries stays fast.
class HRVLoadScope {
public:
    HRVLoadScope();
    ~HRVLoadScope();
    HRVLoadScope(const HRVLoadScope&) = delete;
    HRVLoadScope& operator=(const HRVLoadScope&) = delete;

    static bool active();

private:
    bool mOuter;
};
