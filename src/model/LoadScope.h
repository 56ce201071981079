#pragma once

// Marks the making of a block that the parser loads from its frame right
// after its Open handler has run: the handlers then skip the defaults that
// cost time (reading the clock, date arithmetic), so opening a file of a
// million entries stays fast.
class LoadScope {
public:
    LoadScope();
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

    static bool active();

private:
    bool mOuter;
};
