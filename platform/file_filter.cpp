/*
 * Translates filter lists separated by "|" into Qt's form, with masksOf splitting each pattern at
 * ";".
 */
#include "file_filter.h"

#include <QRegularExpression>

namespace tavrin {

QStringList masksOf(const QString& pattern) {
    QStringList masks;
    for (const QString& mask : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = mask.trimmed();
        if (!trimmed.isEmpty())
            masks << trimmed;
    }
    return masks;
}

QStringList toQtNameFilters(const QString& filterList) {
    static const QRegularExpression trailingMasks(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filterList.split(QLatin1Char('|'));
    QStringList filters;
    // Takes whole pairs only; a last description without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // Avoids doubled masks: "Characters (*.chr)" with "*.chr;*.cre" gives "Characters (*.chr
        // *.cre)".
        description.remove(trailingMasks);
        filters << QStringLiteral("%1 (%2)").arg(description, masksOf(parts[i + 1]).join(' '));
    }
    return filters;
}

} // namespace tavrin
