#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace tavrin {
namespace {

const QByteArray kBringForward = QByteArrayLiteral("front\n");

// A name of the folder that a local socket may carry: short and without separators.
QString serverNameOf(const QString& folder) {
    const QByteArray hash =
        QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("tavrin-") + QString::fromLatin1(hash.toHex().left(24));
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), serverName_(serverNameOf(folder)),
      lock_(QDir(folder).filePath(QStringLiteral(".tavrin-running.lock"))) {
    // The lock is held for the whole run: a lock of a program that died is taken over.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim(int waitMs, bool* reached) {
    if (lock_.tryLock(0)) {
        listen();
        return true;
    }
    const bool told = tellFirst(waitMs);
    if (reached)
        *reached = told;
    return false;
}

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a program that died would refuse the name; the lock says it is ours.
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_))
        return; // later starts then cannot reach this one, but they still end
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(kBringForward))
                    emit broughtForward();
            });
        }
    });
}

// The first start may still be on its way to listening: asked again until it answers.
bool SingleInstance::tellFirst(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(200)) {
            socket.write(kBringForward);
            const bool written = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            if (written)
                return true;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace tavrin
