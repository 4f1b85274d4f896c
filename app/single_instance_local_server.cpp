#include "app/single_instance.h"

#include "platform/file_lock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace tavrin {
namespace {

const QByteArray kBringForward = QByteArrayLiteral("front\n");

} // namespace

struct SingleInstance::State {
    explicit State(const QString& folder)
        : serverName(singleInstanceServerName(folder)),
          lock(QDir(folder).filePath(QStringLiteral(".tavrin-running.lock"))) {}

    QString serverName;
    FileLock lock;
    QLocalServer* server = nullptr;
};

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), state_(std::make_unique<State>(folder)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::holdLock() {
    return state_->lock.tryLock(0);
}

void SingleInstance::listen() {
    QLocalServer* server = state_->server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a program that died would refuse the name; the lock says it is ours.
    QLocalServer::removeServer(state_->serverName);
    if (!server->listen(state_->serverName))
        return; // later starts then cannot reach this one, but they still end
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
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
        socket.connectToServer(state_->serverName);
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
