#include "app/single_instance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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

// A folder whose first program has ended is free again.
TEST(SingleInstance, TheFolderIsFreeOnceTheFirstHasEnded) {
    QTemporaryDir folder;
    {
        SingleInstance first(folder.path());
        ASSERT_TRUE(first.claim());
    }
    SingleInstance again(folder.path());
    EXPECT_TRUE(again.claim());
}

} // namespace
} // namespace tavrin
