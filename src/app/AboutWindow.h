#pragma once

#include "fw/ui/ImageWell.h"
#include "fw/ui/Label.h"
#include "fw/ui/Picture.h"
#include "fw/ui/Window.h"

// The about box: the program's icon, name, version and copyright text.
class AboutWindow : public fw::Window {
public:
    // It belongs to owner (the main window), when there is one.
    explicit AboutWindow(fw::Window* owner = nullptr);

    fw::Label& StaticAppName() const { return Get<fw::Label>("StaticAppName"); }
    fw::ImageWell& IconView() const { return Get<fw::ImageWell>("IconView"); }
    fw::Label& StaticCopyright() const { return Get<fw::Label>("StaticCopyright"); }
    fw::Label& StaticText1() const { return Get<fw::Label>("StaticText1"); }

    // Fills in the icon, the name, the copyright text and the title.
    void Setup(const fw::PicturePtr& icon, const QString& name, const QString& copyright);

    // The version text for the application's version data: "1.8 (1.8.2)",
    // with "dr", "a" or "b" and the non-release number for earlier stages.
    static QString VersionText(int major, int minor, int bug, int stage, int nonRelease);

    bool _FileClose_Action();
    void OnClose() override;
    void OnEnableMenuItems() override;

private:
    void StaticAppName_Open();
    void StaticText1_Open();
};
