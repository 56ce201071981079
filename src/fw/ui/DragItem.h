#pragma once

#include <QString>
#include <QStringList>

namespace fw {

// What was dropped on a control: its text and the files it names, copied
// out of the drop so the item outlives the drag.
class DragItem {
public:
    DragItem() = default;
    DragItem(QString text, QStringList files) : mText(std::move(text)), mFiles(std::move(files)) {}

    bool TextAvailable() const { return !mText.isEmpty(); }
    QString Text() const { return mText; }
    bool FolderItemAvailable() const { return !mFiles.isEmpty(); }
    QStringList Files() const { return mFiles; }

private:
    QString mText;
    QStringList mFiles;
};

// Drop actions, as DropObject reports them.
enum DragAction { kDragActionDefault = 0, kDragActionCopy = 1, kDragActionMove = 2, kDragActionLink = 3 };

} // namespace fw
