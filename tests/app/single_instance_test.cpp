#include "app/single_instance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace tavrin {
namespace {

// The first claim of a folder listens; a second one tells the first to come forward and is
// refused, while another folder is free.
TEST(SingleInstance, ASecondStartBringsTheFirstForwardAndIsRefused) {
    QTemporaryDir folder;
    QTemporaryDir otherFolder;
    SingleInstance first(folder.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy forward(&first, &SingleInstance::broughtForward);

    SingleInstance second(folder.path());
    bool reached = false;
    EXPECT_FALSE(second.claim(3000, &reached));
    EXPECT_TRUE(reached);
    EXPECT_TRUE(QTest::qWaitFor([&] { return forward.count() == 1; }));

    SingleInstance elsewhere(otherFolder.path());
    EXPECT_TRUE(elsewhere.claim());
}

// A folder whose first program has ended is free again, and holds no lock file of it.
TEST(SingleInstance, TheFolderIsFreeOnceTheFirstHasEnded) {
    QTemporaryDir folder;
    const QString lockFile = QDir(folder.path()).filePath(QStringLiteral(".tavrin-running.lock"));
    {
        SingleInstance first(folder.path());
        ASSERT_TRUE(first.claim());
        EXPECT_TRUE(QFile::exists(lockFile));
    }
    EXPECT_FALSE(QFile::exists(lockFile));
    SingleInstance again(folder.path());
    EXPECT_TRUE(again.claim());
}

#ifdef Q_OS_UNIX
// A program that died leaves its lock file and its socket behind: the next start takes the
// folder over, and a start after it reaches that one.
TEST(SingleInstance, TheLockAndSocketOfAProgramThatDiedAreTakenOver) {
    QTemporaryDir folder;
    QFile left(QDir(folder.path()).filePath(QStringLiteral(".tavrin-running.lock")));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("4000000\ntavrin\n");
    left.close();
    const QByteArray socketPath = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') +
                                                    singleInstanceServerName(folder.path()));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(),
                static_cast<std::size_t>(socketPath.size()));
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(dead); // the socket file stays, with no one listening

    SingleInstance first(folder.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy forward(&first, &SingleInstance::broughtForward);
    SingleInstance second(folder.path());
    bool reached = false;
    EXPECT_FALSE(second.claim(3000, &reached));
    EXPECT_TRUE(reached);
    EXPECT_TRUE(QTest::qWaitFor([&] { return forward.count() == 1; }));
}
#endif

} // namespace
} // namespace tavrin
