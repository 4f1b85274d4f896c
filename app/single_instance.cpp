/*
 * The folder's lock alone decides which start is first; the name a later start calls it by is
 * derived from the same folder.
 */
#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>

namespace tavrin {

bool SingleInstance::claim(int waitMs, bool* reached) {
    if (holdLock()) {
        listen();
        return true;
    }
    const bool told = tellFirst(waitMs);
    if (reached)
        *reached = told;
    return false;
}

QString singleInstanceServerName(const QString& folder) {
    // Keeps 12 of the hash's 32 bytes, so a name has 31 characters however long the path.
    const QByteArray hash =
        QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("tavrin-") + QString::fromLatin1(hash.toHex().left(24));
}

} // namespace tavrin
