#pragma once

#include "store/HeaderDocument.h"

#include <QString>
#include <memory>
#include <vector>

class HRVExpandedSettingsBlock;
class HRVJob;
class HRVJobList;
class HRVNoteBlock;
class HRVNoteList;
class HRVTimeCard;
class HRVTimerBlock;

// The data document: one open data file of time entries ("TIME"), jobs
// ("JOB_"), notes ("NOTE"), the running timer ("TMR_"), the view settings
// ("ExSt"), free blocks ("FREE") and the header ("Hrvl", version 1.3; only
// files of version 1.0 may be converted).
//
// Make it with std::make_shared<HRVDocument>(), then Create a new file or
// Open an existing one. Records made by the factories carry their final ID
// and are not in the file until their first commit.
//
// Time entries and the running timer share one ID space: a new entry never
// takes the ID of a stored timer, so stopping the timer cannot clash. Nor
// does a new job take the ID of the running timer's job, also once that
// job is deleted.
class HRVDocument : public HeaderDocument {
public:
    // View-settings blocks met after the first one while the file was
    // parsed; SettleViewSettings deletes them (one whose deletion failed or
    // was not tried stays here, and Close closes it).
    std::vector<std::shared_ptr<HRVExpandedSettingsBlock>> blockTrash;
    // The file's one view-settings block; set once the document is open.
    std::shared_ptr<HRVExpandedSettingsBlock> ExpandedSettings;

    // Parses the file; false when that fails (the store has said why;
    // BadVersion tells a file of another version). Then settles the view
    // settings (SettleViewSettings) and answers true.
    bool Open(const fw::FolderItem& file) override;
    // The store's Close, then the view-settings blocks that are in no table
    // (surplus ones left, settings never written) are closed as well, so no
    // block keeps a pointer to the document.
    void Close() override;
    ~HRVDocument() override;
    // The store's conversion, then SettleViewSettings, so a converted file
    // has its one view-settings block as well.
    bool ConvertDocumentToCurrentVersion() override;

    // Puts the view settings right: when the file has no "ExSt" block, a
    // new one is made, committed and kept as ExpandedSettings; surplus ones
    // (blockTrash) are deleted, their frames becoming "FREE" frames.
    // Open and ConvertDocumentToCurrentVersion call it; calling it again
    // does nothing. A running timer whose ID an entry also holds (a file
    // written before the ID spaces were shared) is given a free ID, so that
    // stopping it cannot hide that entry. In a document that cannot save
    // (CanSave) all this happens in memory only and nothing is said. False
    // when a write failed (reported); ExpandedSettings is set all the same.
    bool SettleViewSettings();

    // A new list of the document's jobs (deleted ones left out), in table
    // order, with its Document set. Never null.
    virtual std::shared_ptr<HRVJobList> GetJobList();
    // A new list of the document's notes. Never null.
    virtual std::shared_ptr<HRVNoteList> GetNoteList();
    // The running timer, or null.
    virtual std::shared_ptr<HRVTimerBlock> GetTCTimer();
    // The time entry with that ID, or null (also when there is no "TIME"
    // table yet).
    virtual std::shared_ptr<HRVTimeCard> GetTimeCard(qint64 id);
    // New records bound to this document with the next free ID of their
    // type; not written.
    virtual std::shared_ptr<HRVJob> NewJob();
    virtual std::shared_ptr<HRVNoteBlock> NewNote();
    virtual std::shared_ptr<HRVTimeCard> NewTimeCard();
    // A new running timer: a new entry is committed (appended as "TIME")
    // and a timer takes its place under its ID; isNew is set. Its frame
    // becomes "TMR_" at the timer's first commit. Null when the entry could
    // not be written (the store has reported it).
    virtual std::shared_ptr<HRVTimerBlock> NewTCTimer();
    // The view kind kept in the header (0 days, 1 week, 2 month, 3 year).
    virtual qint64 SelectedTab();
    // Stores the view kind in the header and writes the header at once;
    // false when it was not written: the write failed (reported), or the
    // document cannot save (CanSave), when the view holds for this session
    // and nothing is said.
    virtual bool setSelectedTab(qint64 tab);

protected:
    bool CanConvertDocumentVersion(double version) override;
    HRVBlockPtr NewBlockForType(const QString& type) override;
    qint64 ProvideFixedPayloadSize(const QString& type) override;
    QStringList ProvideTypeCodes() override;
    bool IsIDInUse(const QString& type, qint64 id) const override;
    // Entries name their job and their note.
    QStringList namedTypes() override;
    QSet<qint64> idsNamed(const QString& type) override;
    bool ParseFile() override;

private:
    // The first timer block of the file: the running timer, or nullptr.
    std::shared_ptr<HRVTimerBlock> runningTimer() const;
    bool settleTimerID();
    void closeViewSettings();

    bool mParsing = false;
};

using HRVDocumentPtr = std::shared_ptr<HRVDocument>;
