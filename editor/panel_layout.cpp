/*
 * Gives the panels their common building blocks: rectangles converted from twips, and captions
 * that belong to their parent widget.
 */
#include "editor/panel_layout.h"

#include "widgets/twips.h"

#include <QLabel>

namespace tavrin::layout {

QRect twips(const QWidget& parent, int left, int top, int width, int height) {
    return twipsRect(parent, left, top, width, height);
}

QLabel* label(QWidget& parent, const QString& name, const QString& text, const QRect& place,
              Qt::Alignment alignment) {
    auto* caption = new QLabel(text, &parent);
    caption->setObjectName(name);
    caption->setGeometry(place);
    // Callers choose the horizontal alignment; vertical centring is added to whatever they pass.
    caption->setAlignment(alignment | Qt::AlignVCenter);
    return caption;
}

} // namespace tavrin::layout
