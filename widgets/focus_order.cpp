/*
 * Chains a window's Tab stops by where they stand, and keeps a frame widget that moves to the
 * control taking the focus. Both halves use one test for a stop, so the text box inside an
 * editable list counts as the list itself for the order and for the mark. The order is worked out
 * from the positions at the call, so the layout must be done first; the mark follows later focus
 * changes by itself.
 */
#include "widgets/focus_order.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace tavrin {
namespace {

constexpr int kMarkWidth = 2;
// Controls whose middles lie this close in height stand in one row.
constexpr int kRowTolerance = 6;

bool takesTab(const QWidget& widget) {
    // The policy is a set of bits: StrongFocus holds the Tab bit beside others, so a plain
    // comparison with TabFocus would miss it.
    return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// A control inside another control, as the text box of an editable list.
bool isPartOfAControl(const QWidget& widget, const QWidget& window) {
    for (const QWidget* up = widget.parentWidget(); up && up != &window; up = up->parentWidget())
        if (takesTab(*up))
            return true;
    return false;
}

class FocusMark final : public QWidget {
public:
    explicit FocusMark(QWidget& window) : QWidget(&window), window_(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { follow(now); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(kFocusMark, kMarkWidth));
        // The two-pixel pen straddles its line, so one pixel in keeps the whole frame inside the
        // widget.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }

private:
    void follow(QWidget* now) {
        if (!now || now->window() != &window_ || now == &window_ || !now->parentWidget()) {
            hide();
            return;
        }
        // The control itself, not the part of it that has the focus.
        QWidget* control = now;
        // The walk goes on to the window, so the outermost control that takes Tab wins.
        for (QWidget* up = now->parentWidget(); up && up != &window_; up = up->parentWidget())
            if (takesTab(*up))
                control = up;
        // Geometry counts from the parent, so the mark must become the control's sibling first.
        // The change of parent also hides it, hence show() at the end.
        setParent(control->parentWidget());
        const int margin = kMarkWidth + 1;
        setGeometry(control->geometry().adjusted(-margin, -margin, margin, margin));
        raise();
        show();
    }

    QWidget& window_;
};

} // namespace

void setReadingOrder(QWidget& window) {
    struct Stop {
        QWidget* control;
        QRect place; // in the window
    };
    std::vector<Stop> stops;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!takesTab(*widget) || widget->isWindow() || isPartOfAControl(*widget, window))
            continue;
        stops.push_back({widget, QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size())});
    }
    std::ranges::stable_sort(stops, [](const Stop& a, const Stop& b) {
        return a.place.center().y() < b.place.center().y();
    });
    // Row by row: a control joins the row of the one before while their middles are close.
    std::vector<std::vector<Stop>> rows;
    for (const Stop& stop : stops) {
        // Measured from the row's first control, so a row cannot drift downwards: middles at 100,
        // 105 and 110 put the first two in one row and the third in the next.
        if (rows.empty() ||
            stop.place.center().y() - rows.back().front().place.center().y() > kRowTolerance)
            rows.emplace_back();
        rows.back().push_back(stop);
    }
    QWidget* previous = nullptr;
    for (std::vector<Stop>& row : rows) {
        std::ranges::stable_sort(
            row, [](const Stop& a, const Stop& b) { return a.place.left() < b.place.left(); });
        for (const Stop& stop : row) {
            if (previous)
                QWidget::setTabOrder(previous, stop.control);
            previous = stop.control;
        }
    }
}

void showFocusMarks(QWidget& window) {
    new FocusMark(window);
}

} // namespace tavrin
