#include "model/HRVDocument.h"

#include "fw/core/BackgroundTask.h"
#include "model/HRVExpandedSettingsBlock.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"
#include "model/LoadScope.h"
#include "model/HRVNoteBlock.h"
#include "model/HRVNoteList.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimerBlock.h"
#include "store/BlockMap.h"
#include "store/HRVFreeBlock.h"
#include "store/HRVHeader.h"

#include <cmath>
#include <optional>

namespace {

const QString& typeTime()
{
    static const QString t(HRVTimeCard::kType);
    return t;
}
const QString& typeTimer()
{
    static const QString t(HRVTimerBlock::kType);
    return t;
}
const QString& typeJob()
{
    static const QString t(HRVJob::kType);
    return t;
}
const QString& typeNote()
{
    static const QString t(HRVNoteBlock::kType);
    return t;
}
const QString& typeFree()
{
    static const QString t(HRVFreeBlock::kType);
    return t;
}
const QString& typeSettings()
{
    static const QString t(HRVExpandedSettingsBlock::kType);
    return t;
}
} // namespace

// --- Events of the store ---------------------------------------------------

HRVBlockPtr HRVDocument::NewBlockForType(const QString& type)
{
    // A block the parser asks for is loaded from its frame at once.
    std::optional<LoadScope> loading;
    if (mParsing)
        loading.emplace();
    if (SameType(type, typeTime()))
        return HRVBlock::New<HRVTimeCard>();
    if (SameType(type, typeJob()))
        return HRVBlock::New<HRVJob>();
    if (SameType(type, typeFree()))
        return HRVBlock::New<HRVFreeBlock>();
    if (SameType(type, typeNote()))
        return HRVBlock::New<HRVNoteBlock>();
    if (SameType(type, typeTimer()))
        return HRVBlock::New<HRVTimerBlock>();
    if (SameType(type, typeSettings())) {
        auto settings = HRVBlock::New<HRVExpandedSettingsBlock>();
        if (!ExpandedSettings)
            ExpandedSettings = settings;
        else
            blockTrash.push_back(settings);
        return settings;
    }
    return HeaderDocument::NewBlockForType(type);
}

bool HRVDocument::CanConvertDocumentVersion(double version)
{
    const double hundredths = std::trunc(version * 100.0);
    return hundredths == 100.0;
}

qint64 HRVDocument::ProvideFixedPayloadSize(const QString& type)
{
    if (SameType(type, typeTime()) || SameType(type, typeTimer()))
        return HRVTimeCard::kPayloadSize;
    if (SameType(type, typeJob()))
        return HRVJob::kPayloadSize;
    if (SameType(type, typeNote()))
        return HRVNoteBlock::kPayloadSize;
    if (SameType(type, typeSettings()))
        return HRVExpandedSettingsBlock::kPayloadSize;
    return 0;
}

QStringList HRVDocument::ProvideTypeCodes()
{
    return {typeTime(), typeTimer(), typeJob(), typeNote(), typeSettings(), typeFree()};
}

QStringList HRVDocument::namedTypes()
{
    return {typeJob(), typeNote()};
}

QSet<qint64> HRVDocument::idsNamed(const QString& type)
{
    // 0 is an entry's "no note"; no record has an ID below 1. The running
    // timer names nothing here: it may keep a job deleted under it, which
    // must not come back.
    QSet<qint64> ids;
    const bool job = SameType(type, typeJob());
    const auto entries = BlockTable(typeTime());
    if ((!job && !SameType(type, typeNote())) || !entries)
        return ids;
    for (const auto& e : *entries)
        if (const auto entry = std::dynamic_pointer_cast<HRVTimeCard>(e.block))
            if (const qint64 id = job ? entry->Job : entry->Note; id > 0)
                ids.insert(id);
    return ids;
}

bool HRVDocument::IsIDInUse(const QString& type, qint64 id) const
{
    // Entries and the running timer share one ID space: the timer hands its
    // ID back to an entry when it stops.
    if (SameType(type, typeTime()) || SameType(type, typeTimer())) {
        return BlockDocument::IsIDInUse(typeTime(), id) || BlockDocument::IsIDInUse(typeTimer(), id);
    }
    // A running timer keeps the ID of a job deleted under it; a new job with
    // that ID would take over the timer's time.
    if (SameType(type, typeJob()))
        if (const auto timer = runningTimer(); timer && timer->Job == id)
            return true;
    return BlockDocument::IsIDInUse(type, id);
}

bool HRVDocument::ParseFile()
{
    struct Parsing {
        bool& flag;
        explicit Parsing(bool& f) : flag(f) { flag = true; }
        ~Parsing() { flag = false; }
    } parsing(mParsing);
    return BlockDocument::ParseFile();
}

// --- Opening ---------------------------------------------------------------

bool HRVDocument::Open(const fw::FolderItem& file)
{
    mFile = file;
    if (!ParseFile())
        return false;
    SettleViewSettings();
    return true;
}

void HRVDocument::closeViewSettings()
{
    for (const auto& surplus : blockTrash)
        if (surplus && !surplus->isClosed())
            surplus->DoClose();
    blockTrash.clear();
    if (ExpandedSettings && !ExpandedSettings->isClosed())
        ExpandedSettings->DoClose();
}

void HRVDocument::Close()
{
    HeaderDocument::Close();
    closeViewSettings();
}

HRVDocument::~HRVDocument()
{
    closeViewSettings();
}

bool HRVDocument::ConvertDocumentToCurrentVersion()
{
    if (!BlockDocument::ConvertDocumentToCurrentVersion())
        return false;
    SettleViewSettings();
    return true;
}

bool HRVDocument::SettleViewSettings()
{
    bool written = true;
    if (ExpandedSettings && ExpandedSettings->isClosed())
        ExpandedSettings.reset();
    if (!ExpandedSettings) {
        auto settings = HRVBlock::New<HRVExpandedSettingsBlock>();
        ExpandedSettings = settings;
        settings->setDocument(this);
        settings->init();
        // A file that cannot be saved gets its settings in memory only,
        // without a word: nobody asked for this write.
        if (CanSave())
            written = settings->DoCommit() && written;
    }
    std::vector<std::shared_ptr<HRVExpandedSettingsBlock>> kept;
    while (!blockTrash.empty()) {
        auto surplus = blockTrash.back();
        blockTrash.pop_back();
        // The same frame read twice (a second parse of an open document)
        // is not surplus: freeing it would free the settings in use.
        if (surplus && !surplus->isClosed() && surplus != ExpandedSettings) {
            if (surplus->Pointer != HRVBlock::kUnset && surplus->Pointer == ExpandedSettings->Pointer) {
                surplus->DoClose();
            } else if (!CanSave()) {
                // Left in the file, unsaid; Close closes them.
                kept.push_back(surplus);
            } else if (!surplus->Delete()) {
                written = false;
                kept.push_back(surplus);
            }
        }
        fw::BackgroundTask();
    }
    blockTrash = std::move(kept);
    // The surplus blocks were filed under the same ID as the one kept, and
    // the last one read took its place in the table.
    if (ExpandedSettings->Pointer != HRVBlock::kUnset)
        MakeBlockTable(typeSettings()).insert(ExpandedSettings->ID(), ExpandedSettings);
    return settleTimerID() && written;
}

bool HRVDocument::settleTimerID()
{
    auto timer = GetTCTimer();
    if (!timer || !BlockDocument::IsIDInUse(typeTime(), timer->ID()) || !CanSave())
        return true;
    // Written by a version that let an entry take the timer's ID: give the
    // timer a free one, so that stopping it cannot replace that entry.
    RemoveBlockFromDatabase(timer);
    const qint64 oldID = timer->ID();
    const qint64 newID = GetNextID(*timer);
    timer->Data.writeInt32(timer->BlockIDLocation, qint32(newID));
    timer->DoRollback();
    if (timer->DoCommit())
        return true;
    // Not written: keep it as it is in the file.
    timer->Data.writeInt32(timer->BlockIDLocation, qint32(oldID));
    timer->DoRollback();
    AddBlockToDatabase(timer);
    return false;
}

// --- Factories and look-ups ------------------------------------------------

std::shared_ptr<HRVJob> HRVDocument::NewJob()
{
    auto job = HRVBlock::New<HRVJob>();
    job->setDocument(this);
    job->init();
    return job;
}

std::shared_ptr<HRVNoteBlock> HRVDocument::NewNote()
{
    auto note = HRVBlock::New<HRVNoteBlock>();
    note->setDocument(this);
    note->init();
    return note;
}

std::shared_ptr<HRVTimeCard> HRVDocument::NewTimeCard()
{
    auto card = HRVBlock::New<HRVTimeCard>();
    card->setDocument(this);
    card->init();
    return card;
}

std::shared_ptr<HRVTimerBlock> HRVDocument::NewTCTimer()
{
    auto card = NewTimeCard();
    if (!card->DoCommit())
        return nullptr;
    auto timer = HRVBlock::New<HRVTimerBlock>();
    ConvertBlock(card, timer);
    timer->isNew = true;
    return timer;
}

std::shared_ptr<HRVJobList> HRVDocument::GetJobList()
{
    BlockMap& table = MakeBlockTable(typeJob());
    auto list = std::make_shared<HRVJobList>();
    list->initWithBlockList(table);
    list->Document = this;
    return list;
}

std::shared_ptr<HRVNoteList> HRVDocument::GetNoteList()
{
    BlockMap& table = MakeBlockTable(typeNote());
    auto list = std::make_shared<HRVNoteList>();
    list->initWithBlockList(table);
    return list;
}

std::shared_ptr<HRVTimerBlock> HRVDocument::GetTCTimer()
{
    return runningTimer();
}

std::shared_ptr<HRVTimerBlock> HRVDocument::runningTimer() const
{
    const auto table = BlockTable(typeTimer());
    if (!table)
        return nullptr;
    for (const auto& entry : *table) {
        if (auto timer = std::dynamic_pointer_cast<HRVTimerBlock>(entry.block))
            return timer;
        fw::BackgroundTask();
    }
    return nullptr;
}

std::shared_ptr<HRVTimeCard> HRVDocument::GetTimeCard(qint64 id)
{
    const auto table = BlockTable(typeTime());
    if (!table)
        return nullptr;
    return std::dynamic_pointer_cast<HRVTimeCard>(table->find(id));
}

qint64 HRVDocument::SelectedTab()
{
    auto header = std::dynamic_pointer_cast<HRVHeader>(Header);
    return header ? header->SelectedTab : 1;
}

bool HRVDocument::setSelectedTab(qint64 tab)
{
    auto header = std::dynamic_pointer_cast<HRVHeader>(Header);
    if (!header)
        return false;
    header->SelectedTab = tab;
    // A file that cannot be saved keeps the view for this session, unsaid.
    if (!CanSave())
        return false;
    return header->DoCommit();
}
