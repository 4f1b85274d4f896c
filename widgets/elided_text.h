#pragma once

#include <QString>
#include <Qt>

class QLabel;

namespace tavrin {

// The label shows lead followed by text, the text elided where the whole does not fit the
// label's width; the whole text is then its tool tip.
void showElided(QLabel& label, const QString& lead, const QString& text,
                Qt::TextElideMode mode = Qt::ElideMiddle);

} // namespace tavrin
