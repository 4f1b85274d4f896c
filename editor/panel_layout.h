#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace tavrin::layout {

// Every box, list and label of a panel is one row high; places and sizes are in twips.
inline constexpr int kRowHeight = 315;

QRect twips(const QWidget& parent, int left, int top, int width, int height = kRowHeight);

// A transparent caption, vertically centred on the row.
QLabel* label(QWidget& parent, const QString& name, const QString& text, const QRect& place,
              Qt::Alignment alignment = Qt::AlignLeft);

} // namespace tavrin::layout
