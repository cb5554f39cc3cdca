/*
 * Attaches a pair of auto-repeating arrow buttons inside the right edge of a line edit. Each click
 * reads the box, steps the value through F_UpDownStep and writes it back. The widget is a child of
 * the box and follows its resizes through an event filter. It takes room from the box's right text
 * margin, which the destructor gives back.
 */
#include "controls/clsControlUpDown.h"

#include <QEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

long F_UpDownStep(long current, long lngMin, long lngMax, bool up) {
    const long low = std::min(lngMin, lngMax);
    const long high = std::max(lngMin, lngMax);
    current = std::clamp(current, low, high);
    // Up moves toward lngMax and wraps from it to lngMin, and down does the reverse. With 1..12,
    // up from 12 gives 1; with min 10 and max 1, up from 5 gives 4.
    const bool increase = (lngMax >= lngMin) == up;
    if (increase) return current >= high ? (up ? lngMin : lngMax) : current + 1;
    return current <= low ? (up ? lngMin : lngMax) : current - 1;
}

namespace {

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // NoFocus keeps the caret in the text box while the buttons are pressed.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

constexpr int kButtonWidth = 16;

}  // namespace

clsControlUpDown::clsControlUpDown(QLineEdit* buddy, long lngMax, long lngMin, long lngDefault)
    : QWidget(buddy),
      buddy_(buddy),
      up_(arrowButton(this, Qt::UpArrow)),
      down_(arrowButton(this, Qt::DownArrow)),
      min_(lngMin),
      max_(lngMax),
      position_(std::clamp(lngDefault, std::min(lngMin, lngMax), std::max(lngMin, lngMax))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, &clsControlUpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &clsControlUpDown::stepDown);
    const QMargins margins = buddy->textMargins();
    buddy->setTextMargins(margins.left(), margins.top(), margins.right() + kButtonWidth, margins.bottom());
    buddy->installEventFilter(this);
    place();
    showPosition();
    show();
}

clsControlUpDown::~clsControlUpDown() {
    if (!buddy_) return;
    buddy_->removeEventFilter(this);
    const QMargins margins = buddy_->textMargins();
    buddy_->setTextMargins(margins.left(), margins.top(), std::max(0, margins.right() - kButtonWidth),
                           margins.bottom());
}

bool clsControlUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void clsControlUpDown::place() {
    if (!buddy_) return;
    // The buttons sit 1 px inside the box's edges and are at least 2 px high.
    setGeometry(buddy_->width() - kButtonWidth - 1, 1, kButtonWidth, std::max(2, buddy_->height() - 2));
}

void clsControlUpDown::step(bool up) {
    if (!buddy_) return;
    // The number typed by hand counts when it is a whole number within the range.
    bool ok = false;
    const long typed = buddy_->text().trimmed().toLong(&ok);
    // With the range 1..12, typing "7" then pressing up gives 8; "99" or "abc" is ignored, and the
    // last position steps instead.
    if (ok && typed >= std::min(min_, max_) && typed <= std::max(min_, max_)) position_ = typed;
    position_ = F_UpDownStep(position_, min_, max_, up);
    showPosition();
}

void clsControlUpDown::showPosition() {
    if (buddy_) buddy_->setText(QString::number(position_));
}
