#include "program/ProgramResources.h"

#include "fw/ui/Services.h"

#include <QDir>

namespace {

struct CachedPicture {
    bool loaded = false;
    fw::PicturePtr picture;
};

CachedPicture gIcon, gNewTime, gPrint;
bool gHelpLoaded = false;
QString gHelpBook;

fw::PicturePtr cached(CachedPicture& c, const char* name)
{
    if (!c.loaded) {
        c.loaded = true;
        c.picture.reset();
    }
    if (!c.picture)
        c.picture = fw::Picture::Load(QDir(fw::ResourcesFolder()).filePath(QString::fromLatin1(name)));
    return c.picture;
}

} // namespace

QString HelpBook()
{
    if (!gHelpLoaded) {
        gHelpLoaded = true;
        gHelpBook = fw::LoadResourceText(QStringLiteral("HelpBook.text"));
    }
    return gHelpBook;
}

fw::PicturePtr HRVIconPic() { return cached(gIcon, "HRVIconPic.png"); }
fw::PicturePtr newTimePic() { return cached(gNewTime, "newTimePic.png"); }
fw::PicturePtr PrintIcon() { return cached(gPrint, "PrintIcon.png"); }

void ResetProgramResourcesForTesting()
{
    gIcon = {};
    gNewTime = {};
    gPrint = {};
    gHelpLoaded = false;
    gHelpBook.clear();
}
