/*
 * Holds the three file types as static objects, fills each once, and keeps pointers to them in
 * gAll in the order they were filled. A non-empty gAll is what marks Initialize as done, so a
 * second call leaves the types untouched.
 */
#include "app/FileTypes.h"

namespace FileTypes {
namespace {

fw::FileType gData;
fw::FileType gText;
fw::FileType gScript;
std::vector<fw::FileType*> gAll;

void fill(fw::FileType& t, const char* name, const char* ext, const char* type, const char* creator)
{
    t.Name = QString::fromLatin1(name);
    t.Extensions = QString::fromLatin1(ext);
    t.MacType = QString::fromLatin1(type);
    t.MacCreator = QString::fromLatin1(creator);
    // The MIME type and ConformsTo are left empty for all three types.
    t.MimeType = QString();
    t.Imported = true;
    t.ConformsTo = QString();
    gAll.push_back(&t);
    t.ToString(); // registers it
}

} // namespace

void Initialize()
{
    if (!gAll.empty())
        return;
    fill(gData, "HoravelData", ".hrvdb", "Hrvl", "Hrvl");
    fill(gText, "TextSpreadsheet", ".txt", "TEXT", "");
    fill(gScript, "Horavel Script", ".hrvs", "HRVs", "Hrvl");
}

fw::FileType& HoravelData() { return gData; }
fw::FileType& TextSpreadsheet() { return gText; }
fw::FileType& HoravelScript() { return gScript; }

const std::vector<fw::FileType*>& AllFileTypes() { return gAll; }

} // namespace FileTypes
