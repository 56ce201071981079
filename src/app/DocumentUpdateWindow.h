#pragma once

#include "fw/ui/ImageWell.h"
#include "fw/ui/Label.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/Window.h"

#include <memory>

// The modal prompt that asks whether a data file of the older format may be
// converted. Closed any other way than by its buttons, it answers False.
class DocumentUpdateWindow : public fw::Window {
public:
    // The open prompt, or a new hidden one.
    static std::shared_ptr<DocumentUpdateWindow> Instance();

    DocumentUpdateWindow();

    // Shows the prompt modally; true for "Update", false for "Cancel".
    bool ShouldUpdate();

    fw::PushButton& PushButton1() const { return Get<fw::PushButton>("PushButton1"); }
    fw::PushButton& PushButton2() const { return Get<fw::PushButton>("PushButton2"); }
    fw::ImageWell& Canvas1() const { return Get<fw::ImageWell>("Canvas1"); }
    fw::Label& StaticText1() const { return Get<fw::Label>("StaticText1"); }
    fw::Label& StaticText2() const { return Get<fw::Label>("StaticText2"); }
    fw::Label& StaticText3() const { return Get<fw::Label>("StaticText3"); }

    void PushButton1_Action();
    void PushButton2_Action();

private:
    bool mUpdate = false;
};
