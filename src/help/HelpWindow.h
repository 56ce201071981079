#pragma once

#include "fw/ui/Label.h"
#include "fw/ui/ListBox.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/TextArea.h"
#include "fw/ui/Window.h"
#include "help/HTMLTag.h"

#include <memory>
#include <vector>

// The help window: the help book's topic titles on the left, the chosen
// topic's text on the right, and a button to the maker's web site. A
// floating window, at most one at a time; the Help menu reaches it through
// Instance(). It is built hidden and shows itself once its topics are in.
class HelpWindow : public fw::Window {
public:
    // The open help window, unchanged, or a new one.
    static std::shared_ptr<HelpWindow> Instance();

    HelpWindow();

    fw::ListBox& TopicList() const { return Get<fw::ListBox>("TopicList"); }
    fw::TextArea& MainText() const { return Get<fw::TextArea>("MainText"); }
    fw::Label& StaticText1() const { return Get<fw::Label>("StaticText1"); }
    fw::Label& StaticText2() const { return Get<fw::Label>("StaticText2"); }
    fw::Label& StaticText3() const { return Get<fw::Label>("StaticText3"); }
    fw::PushButton& PushButton1() const { return Get<fw::PushButton>("PushButton1"); }

    // Shows the selected topic's text; nothing selected, nothing shown.
    void TopicList_Change();
    // Opens the maker's web site, the address of Help > Visit Kestrin Software.
    void PushButton1_Action();

    void OnOpen() override;

    // Fills the list from the help book and selects the first topic. Runs
    // once per window, from Open.
    void LoadHelp();

    // The topics in list order: row i shows topic i.
    const std::vector<HTMLTagPtr>& Topics() const { return mTopic; }

private:
    HTMLTagPtr mHelpBook;
    std::vector<HTMLTagPtr> mTopic;
};
