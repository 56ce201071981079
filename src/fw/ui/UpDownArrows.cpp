/*
 * Draws two stacked arrow buttons and turns a left-button press on one half into calls of the
 * owner's OnUp or OnDown. Each call goes through Guarded. A press calls at once, then starts a
 * timer that repeats the call while the button stays down. The pressed half, set on press and
 * cleared on release or hide, is the state that painting and the timer both read. The layout
 * setting "AcceptFocus" is taken only when false, since the arrows never take the focus.
 */
#include "fw/ui/UpDownArrows.h"

#include "fw/ui/Guard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>
#include <QWidget>

namespace fw {
namespace {

// Delays of the repeat while an arrow is held, as a spin box's.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 80;

} // namespace

class UpDownArrowsWidget final : public QWidget {
public:
    UpDownArrowsWidget(UpDownArrows* owner, QWidget* parent) : QWidget(parent), mOwner(owner)
    {
        setFocusPolicy(Qt::NoFocus);
        mRepeat.setSingleShot(false);
        // The first timeout comes after kFirstRepeatMs, and the interval then drops to kRepeatMs.
        // A tick fires only while the pointer is still over the pressed half, so dragging off
        // pauses the repeat and dragging back resumes it.
        QObject::connect(&mRepeat, &QTimer::timeout, this, [this] {
            mRepeat.setInterval(kRepeatMs);
            if (mPressed != 0 && partAt(mLastPos) == mPressed)
                fire();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (int part : {1, 2}) {
            QStyleOptionButton opt;
            opt.initFrom(this);
            opt.rect = partRect(part);
            // A half looks sunken only while it is pressed and the pointer is over it, matching
            // when the timer fires.
            if (mPressed == part && partAt(mLastPos) == part)
                opt.state |= QStyle::State_Sunken;
            else
                opt.state |= QStyle::State_Raised;
            style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
            QStyleOption arrow = opt;
            arrow.rect = opt.rect.adjusted(2, 2, -2, -2);
            style()->drawPrimitive(part == 1 ? QStyle::PE_IndicatorArrowUp
                                             : QStyle::PE_IndicatorArrowDown,
                                   &arrow, &p, this);
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        mLastPos = e->position().toPoint();
        mPressed = partAt(mLastPos);
        update();
        fire();
        mRepeat.start(kFirstRepeatMs);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        mLastPos = e->position().toPoint();
        update();
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        mPressed = 0;
        mRepeat.stop();
        update();
    }
    void hideEvent(QHideEvent*) override
    {
        mPressed = 0;
        mRepeat.stop();
    }

private:
    QRect partRect(int part) const
    {
        // With an odd height the lower half takes the extra row: for a height of 21 the upper half
        // is 10 rows and the lower half 11, and partAt splits at y = 10 the same way.
        const int half = height() / 2;
        return part == 1 ? QRect(0, 0, width(), half) : QRect(0, half, width(), height() - half);
    }
    int partAt(QPoint p) const
    {
        if (!rect().contains(p))
            return 0;
        return p.y() < height() / 2 ? 1 : 2;
    }
    void fire()
    {
        UpDownArrows* owner = mOwner;
        if (mPressed == 1)
            Guarded([owner] { owner->OnUp(); });
        else if (mPressed == 2)
            Guarded([owner] { owner->OnDown(); });
    }

    UpDownArrows* mOwner;
    QTimer mRepeat;
    QPoint mLastPos;
    int mPressed = 0; // 1 up, 2 down
};

UpDownArrows::UpDownArrows() = default;
UpDownArrows::~UpDownArrows() = default;

QWidget* UpDownArrows::CreateWidget(QWidget* parent)
{
    return new UpDownArrowsWidget(this, parent);
}

bool UpDownArrows::ApplySetting(const QString& key, const QVariant& value)
{
    // Returns true (handled) for false, and false for true, so the window warns that the setting
    // is ignored.
    if (key == QLatin1String("AcceptFocus"))
        return !value.toBool();
    return Control::ApplySetting(key, value);
}

} // namespace fw
