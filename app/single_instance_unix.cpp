// The single-instance check with the system's own lock and local socket: Qt Network would cost
// every start its libraries (with Kerberos and the proxy library) and the lock file's flush.
// The lock and the socket keep the names and places Qt's lock file and local server gave them.
#include "app/single_instance.h"

#include "platform/file_lock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavrin {
namespace {

const QByteArray kBringForward = QByteArrayLiteral("front\n");
// A later start sends only the word; anything longer is no later start of this program.
constexpr qsizetype kLongestMessage = 256;

void closeQuietly(int fd) {
    if (fd >= 0)
        (void)::close(fd);
}

// The socket's address; false when the path does not fit one.
bool addressOf(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

void setTimeout(int fd, int option, int ms) {
    const timeval timeout{ms / 1000, (ms % 1000) * 1000};
    (void)::setsockopt(fd, SOL_SOCKET, option, &timeout, sizeof timeout);
}

// One later start's connection: read until it has said its word or gone.
class Caller final : public QObject {
public:
    Caller(int fd, SingleInstance& instance, std::function<void()> forward)
        : QObject(&instance), fd_(fd), notifier_(fd, QSocketNotifier::Read, this),
          forward_(std::move(forward)) {
        connect(&notifier_, &QSocketNotifier::activated, this, &Caller::read);
    }
    ~Caller() override { closeQuietly(fd_); }

private:
    void read() {
        char chunk[64];
        for (;;) {
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got > 0) {
                received_.append(chunk, got);
                if (!told_ && received_.contains(kBringForward)) {
                    told_ = true;
                    forward_();
                }
                if (received_.size() > kLongestMessage)
                    break;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return; // more to come
            break;      // the caller has gone, or failed
        }
        notifier_.setEnabled(false);
        deleteLater();
    }

    int fd_;
    QSocketNotifier notifier_;
    std::function<void()> forward_;
    QByteArray received_;
    bool told_ = false;
};

} // namespace

struct SingleInstance::State {
    explicit State(const QString& folder)
        : lock(QDir(folder).filePath(QStringLiteral(".tavrin-running.lock"))),
          socketPath(QFile::encodeName(QDir::tempPath() + QLatin1Char('/') +
                                       singleInstanceServerName(folder))
                         .toStdString()) {}
    ~State() {
        if (serverFd >= 0) {
            delete notifier;
            closeQuietly(serverFd);
            (void)::unlink(socketPath.c_str());
        }
    }

    // Held for the whole run; it ends with the program, so a lock of one that died is free.
    FileLock lock;
    std::string socketPath;
    int serverFd = -1;
    QSocketNotifier* notifier = nullptr;
};

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), state_(std::make_unique<State>(folder)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::holdLock() {
    return state_->lock.tryLock(0);
}

void SingleInstance::listen() {
    sockaddr_un address{};
    // Bound under a name of its own, made the user's only, then put in place: no other user
    // can reach it, and a socket left by a program that died (the lock says it is ours) goes.
    const std::string bound = state_->socketPath + "." + std::to_string(::getpid());
    if (!addressOf(bound, address))
        return; // later starts then cannot reach this one, but they still end
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    (void)::unlink(bound.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        closeQuietly(fd);
        return;
    }
    if (::chmod(bound.c_str(), S_IRWXU) != 0 || ::listen(fd, 16) != 0 ||
        ::rename(bound.c_str(), state_->socketPath.c_str()) != 0) {
        (void)::unlink(bound.c_str());
        closeQuietly(fd);
        return;
    }
    state_->serverFd = fd;
    state_->notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    connect(state_->notifier, &QSocketNotifier::activated, this, [this] {
        for (;;) {
            const int caller =
                ::accept4(state_->serverFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (caller < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return;
            }
            new Caller(caller, *this, [this] { emit broughtForward(); });
        }
    });
}

// The first start may still be on its way to listening: asked again until it answers.
bool SingleInstance::tellFirst(int waitMs) {
    sockaddr_un address{};
    if (!addressOf(state_->socketPath, address))
        return false;
    const QDeadlineTimer deadline(waitMs);
    do {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        setTimeout(fd, SO_SNDTIMEO, 200); // the connection, on a full queue
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            setTimeout(fd, SO_SNDTIMEO, 1000);
            const ssize_t written =
                ::send(fd, kBringForward.constData(),
                       static_cast<std::size_t>(kBringForward.size()), MSG_NOSIGNAL);
            closeQuietly(fd);
            if (written == kBringForward.size())
                return true;
        } else {
            closeQuietly(fd);
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace tavrin
