/*
 * Keeps the rows (text, tag, separator flag) and the selected index itself, and mirrors them into
 * a QComboBox that may not exist yet. Every combo update runs under a QSignalBlocker, so
 * currentIndexChanged reaches userChose only for the user's picks. Changes from code go through
 * changeSelection, which stores the index, shows it with showSelection and raises Change. User
 * picks skip the display step, since the combo already shows them. Row reads and writes outside
 * the rows throw OutOfBoundsException through checkRow.
 */
#include "fw/ui/PopupMenu.h"

#include "fw/core/TextFunctions.h"

#include "fw/core/Exceptions.h"
#include "fw/ui/Guard.h"
#include "fw/ui/RaiseEvent.h"

#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>

namespace fw {

namespace {

// Tells its menu before the rows show, however the list was opened.
class PopupMenuCombo final : public QComboBox {
public:
    PopupMenuCombo(PopupMenu* owner, QWidget* parent) : QComboBox(parent), mOwner(owner) {}

    // QComboBox opens its list through this virtual for mouse and keys alike, so one override
    // catches every opening before the rows show.
    void showPopup() override
    {
        if (mOwner)
            Guarded([this] { mOwner->OnAboutToShow(); });
        QComboBox::showPopup();
    }

private:
    // A QPointer, so a destroyed menu is not called.
    QPointer<PopupMenu> mOwner;
};

} // namespace

PopupMenu::PopupMenu()
{
    DeclareEvent("Change", Change);
    DeclareEvent("AboutToShow", AboutToShow);
}

PopupMenu::~PopupMenu() = default;

QWidget* PopupMenu::CreateWidget(QWidget* parent)
{
    auto* combo = new PopupMenuCombo(this, parent);
    combo->setEditable(false);
    // Every change from code goes through blocked signals, so what arrives
    // here is the user's choice (mouse, keys or wheel).
    QObject::connect(combo, &QComboBox::currentIndexChanged, this,
                     [this](int row) { Guarded([&] { userChose(row); }); });
    return combo;
}

QComboBox* PopupMenu::Combo() const
{
    return static_cast<QComboBox*>(Widget());
}

void PopupMenu::checkRow(int row) const
{
    if (row < 0 || row >= ListCount())
        throw OutOfBoundsException("pop-up menu row " + std::to_string(row) + " of "
                                   + std::to_string(ListCount()));
}

void PopupMenu::showSelection()
{
    QComboBox* c = Combo();
    if (!c)
        return;
    QSignalBlocker block(c);
    // The index is set only when it differs.
    if (c->currentIndex() != mListIndex)
        c->setCurrentIndex(mListIndex);
}

void PopupMenu::insertRow(int row, Row data)
{
    if (QComboBox* c = Combo()) {
        QSignalBlocker block(c);
        if (data.separator)
            c->insertSeparator(row);
        else
            c->insertItem(row, data.text);
    }
    // The combo is updated before mRows.
    mRows.insert(mRows.begin() + row, std::move(data));
    // The selection follows its row down, e.g. with row 2 selected, inserting at 1 or 2 makes it
    // 3.
    if (mListIndex >= row)
        ++mListIndex;
    // The combo box selects the first row of an empty list by itself.
    showSelection();
}

void PopupMenu::AddRow(const QString& text)
{
    insertRow(ListCount(), Row{text, {}, false});
}

void PopupMenu::AddRows(const QStringList& texts)
{
    for (const QString& t : texts)
        AddRow(t);
}

void PopupMenu::InsertRow(int row, const QString& text)
{
    if (row < 0 || row > ListCount())
        throw OutOfBoundsException("pop-up menu row " + std::to_string(row));
    insertRow(row, Row{text, {}, false});
}

void PopupMenu::AddSeparator()
{
    insertRow(ListCount(), Row{QStringLiteral("-"), {}, true});
}

void PopupMenu::RemoveRow(int row)
{
    checkRow(row);
    mRows.erase(mRows.begin() + row);
    if (QComboBox* c = Combo()) {
        QSignalBlocker block(c);
        c->removeItem(row);
    }
    // Removing the selected row leaves none selected, shows that and fires Change.
    if (row == mListIndex) {
        changeSelection(-1);
        return;
    }
    // E.g. with row 4 selected, removing row 1 makes it 3, with no Change.
    if (row < mListIndex)
        --mListIndex;
    showSelection();
}

void PopupMenu::DeleteAllRows()
{
    mRows.clear();
    if (QComboBox* c = Combo()) {
        QSignalBlocker block(c);
        c->clear();
    }
    // Change fires only when a row was selected.
    if (mListIndex != -1)
        changeSelection(-1);
}

QString PopupMenu::List(int row) const
{
    checkRow(row);
    return mRows[size_t(row)].text;
}

void PopupMenu::SetList(int row, const QString& text)
{
    checkRow(row);
    mRows[size_t(row)].text = text;
    // A separator's text is only stored; the combo row keeps none.
    if (QComboBox* c = Combo(); c && !mRows[size_t(row)].separator)
        c->setItemText(row, text);
}

const std::any& PopupMenu::RowTag(int row) const
{
    checkRow(row);
    return mRows[size_t(row)].tag;
}

void PopupMenu::SetRowTag(int row, std::any tag)
{
    checkRow(row);
    mRows[size_t(row)].tag = std::move(tag);
}

bool PopupMenu::IsSeparator(int row) const
{
    checkRow(row);
    return mRows[size_t(row)].separator;
}

void PopupMenu::SetListIndex(int row)
{
    // Out-of-range indexes are ignored silently, unlike the row accessors.
    if (row < -1 || row >= ListCount())
        return;
    // A separator cannot be selected; the request is ignored.
    if (row >= 0 && mRows[size_t(row)].separator)
        return;
    changeSelection(row);
}

QString PopupMenu::Text() const
{
    return mListIndex >= 0 ? mRows[size_t(mListIndex)].text : QString();
}

void PopupMenu::changeSelection(int row)
{
    if (row == mListIndex)
        return;
    mListIndex = row;
    showSelection();
    OnChange();
}

void PopupMenu::userChose(int row)
{
    // A pick of the row already selected fires nothing.
    if (row < -1 || row >= ListCount() || row == mListIndex)
        return;
    mListIndex = row;
    OnChange();
}

void PopupMenu::SetLayoutText(const QString& text)
{
    // An empty text adds no row; otherwise each line becomes one row.
    if (text.isEmpty())
        return;
    AddRows(fw::SplitLines(text));
}

bool PopupMenu::ApplySetting(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("InitialValue")) {
        SetLayoutText(value.toString());
        return true;
    }
    // Three keys set the same selection.
    if (key == QLatin1String("ListIndex") || key == QLatin1String("SelectedRowIndex")
        || key == QLatin1String("InitialIndex")) {
        SetListIndex(value.toInt());
        return true;
    }
    return Control::ApplySetting(key, value);
}

void PopupMenu::OnChange()
{
    RaiseEvent(Change);
}

void PopupMenu::OnAboutToShow()
{
    RaiseEvent(AboutToShow);
}

} // namespace fw
