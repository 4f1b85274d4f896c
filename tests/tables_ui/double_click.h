#pragma once

#include <QTest>

namespace tavrin::testing {

// A double click as the window system delivers it: press, release, double click, release.
// QTest::mouseDClick alone sends only the third, which an item view ignores.
inline void doubleClick(QWidget* widget, QPoint position) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

} // namespace tavrin::testing
