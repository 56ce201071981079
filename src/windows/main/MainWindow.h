#pragma once

#include "fw/ui/DocumentWindow.h"

#include <memory>

class HRVDocument;

// The document window of one data file. It owns the open document from
// OpenFile on and closes it when the window closes.
class MainWindow : public fw::DocumentWindow {
public:
    MainWindow();

    // Takes the open data document as the window's own.
    void OpenFile(const std::shared_ptr<HRVDocument>& document);
    std::shared_ptr<HRVDocument> Document() const { return mDocument; }

    bool _FileClose_Action();
    void OnOpen() override;
    void OnClose() override;

private:
    std::shared_ptr<HRVDocument> mDocument;
};
