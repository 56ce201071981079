#include "program/ProgramResources.h"

#include "fw/core/MessageService.h"
#include "fw/ui/Services.h"

#include <QDir>
#include <QFile>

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

// The help book's text. A book that cannot be read is reported, naming the
// file, and reads as empty: the help window then lists nothing.
QString readHelpBook()
{
    const QString path = QDir(fw::ResourcesFolder()).filePath(QStringLiteral("HelpBook.text"));
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.readAll();
        if (f.error() == QFileDevice::NoError)
            return QString::fromUtf8(bytes);
    }
    fw::MsgBox(QStringLiteral("Horavel could not read its help book ") + QDir::toNativeSeparators(path)
               + QStringLiteral(": ") + f.errorString());
    return QString();
}

} // namespace

QString HelpBook()
{
    if (!gHelpLoaded) {
        // Set first: whatever this read gives is kept, so a failure is told once.
        gHelpLoaded = true;
        gHelpBook = readHelpBook();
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
