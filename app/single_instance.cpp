#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>

namespace tavrin {

QString singleInstanceServerName(const QString& folder) {
    const QByteArray hash =
        QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("tavrin-") + QString::fromLatin1(hash.toHex().left(24));
}

} // namespace tavrin
