/*
 * Elides a text into the width the label has at the call, less the lead's; a later resize or font
 * change needs another call.
 */
#include "widgets/elided_text.h"

#include <QLabel>

namespace tavrin {

void showElided(QLabel& label, const QString& lead, const QString& text, Qt::TextElideMode mode) {
    const QFontMetrics metrics = label.fontMetrics();
    const int room = label.contentsRect().width() - metrics.horizontalAdvance(lead);
    const QString shown = metrics.elidedText(text, mode, room);
    label.setText(lead + shown);
    label.setToolTip(shown == text ? QString() : text);
}

} // namespace tavrin
