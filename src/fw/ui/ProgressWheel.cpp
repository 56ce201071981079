/*
 * Draws a twelve-spoke busy wheel. Its widget owns a timer that calls the control's Step every 80
 * ms while the widget is shown. Step moves mPosition on by one modulo the spoke count and calls
 * Refresh. paintEvent reads Position and shades each spoke by how far it trails the leading one.
 */
#include "fw/ui/ProgressWheel.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace fw {
namespace {

constexpr int kSpokes = 12;
constexpr int kStepMs = 80;

} // namespace

class ProgressWheelWidget final : public QWidget {
public:
    ProgressWheelWidget(ProgressWheel* owner, QWidget* parent) : QWidget(parent), mOwner(owner)
    {
        setFocusPolicy(Qt::NoFocus);
        mTimer.setInterval(kStepMs);
        QObject::connect(&mTimer, &QTimer::timeout, this, [this] { mOwner->Step(); });
    }

protected:
    // The timer runs only while the widget is shown, so a hidden wheel does not step.
    void showEvent(QShowEvent*) override { mTimer.start(); }
    void hideEvent(QHideEvent*) override { mTimer.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double side = std::min(width(), height());
        p.translate(width() / 2.0, height() / 2.0);
        const QColor base = palette().color(QPalette::WindowText);
        for (int i = 0; i < kSpokes; ++i) {
            // The leading spoke is darkest; the ones behind it fade.
            const int age = (mOwner->Position() - i + kSpokes) % kSpokes;
            QColor c = base;
            // Alpha falls in a straight line from 1.0 at age 0 to 0.2 at age 11.
            c.setAlphaF(1.0 - 0.8 * age / double(kSpokes - 1));
            QPen pen(c, std::max(1.0, side / 10.0), Qt::SolidLine, Qt::RoundCap);
            p.setPen(pen);
            p.save();
            p.rotate(360.0 * i / kSpokes);
            // Each spoke runs from 22% to 42% of the shorter side out from the centre. The pen is
            // a tenth of that side wide, but never under 1 pixel.
            p.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
            p.restore();
        }
    }

private:
    ProgressWheel* mOwner;
    QTimer mTimer;
};

QWidget* ProgressWheel::CreateWidget(QWidget* parent)
{
    return new ProgressWheelWidget(this, parent);
}

void ProgressWheel::Step()
{
    mPosition = (mPosition + 1) % kSpokes;
    Refresh();
}

} // namespace fw
