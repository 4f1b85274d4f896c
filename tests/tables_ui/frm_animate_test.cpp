/*
 * Runs the modal animation picker with simulated mouse and keyboard input and checks its looks,
 * its opening selection and the text it leaves in the box. The tests go through pick(), which sets
 * the text, queues the test's action, starts the picker and returns the text after it has closed.
 * The action works on the live dialog from inside the picker's own event loop and has to close it
 * before returning. Rows are numbered from 1 throughout, and clicks_ counts the calls the picker
 * makes to the callback it was given as its click sound.
 */
#include "tables/ui/frm_animate.h"

#include "tables/animation_table.h"
#include "tests/tables_ui/double_click.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>

namespace tavrin {
namespace {

// Opens the picker over a window whose animation box reads `text`, lets `act` work on the
// dialog while it runs, and gives what the box reads afterwards.
class PickerTest : public ::testing::Test {
protected:
    // The owner needs a known place on screen before a picker opens over it, since one test
    // compares the two centres. A failed ASSERT in SetUp() keeps the test body from running.
    void SetUp() override {
        owner_.setGeometry(100, 100, 500, 600);
        owner_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner_));
    }

    // The text goes in first because the picker takes its opening selection from it. The zero
    // timer then waits until the picker's event loop runs, so it has to be queued before
    // runAnimationPicker(), which returns after the dialog has closed. The lambda captures by
    // reference, which works because pick() is still on the stack when the timer fires.
    QString pick(const QString& text, const std::function<void(QDialog&)>& act) {
        txtAnimate_.setText(text);
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (shown == nullptr) {
                ADD_FAILURE() << "the picker is not showing";
                return;
            }
            dialog_ = shown;
            act(*shown);
            // An action that forgets to close the dialog would leave the run waiting for ever, so
            // the failure is recorded and the dialog is rejected here to let pick() return.
            if (shown->isVisible()) { // the actions close it at once, or not at all
                ADD_FAILURE() << "the picker is still open";
                shown->reject();
            }
        });
        runAnimationPicker(&owner_, txtAnimate_, [this] { ++clicks_; });
        // QPointer turns null when its object is destroyed, so this checks that the dialog is
        // deleted by the end of the run and not merely hidden.
        EXPECT_TRUE(dialog_.isNull()) << "the picker outlived its run";
        return txtAnimate_.text();
    }

    static QTreeWidget& list(QDialog& dialog) {
        auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("lstvAnimate"));
        EXPECT_NE(tree, nullptr);
        return *tree;
    }

    // Gives an empty vector when nothing is selected, which is how the tests express a text that
    // matches no code.
    static std::vector<int> selectedRows(QDialog& dialog) {
        std::vector<int> rows;
        QTreeWidget& tree = list(dialog);
        for (QTreeWidgetItem* item : tree.selectedItems())
            rows.push_back(tree.indexOfTopLevelItem(item) + 1); // rows count from 1
        return rows;
    }

    // A missing label is a fatal failure, but ASSERT leaves this helper alone and the calling
    // action goes on. The dialog then stays open and pick() reports that as well.
    static void clickLabel(QDialog& dialog, const char* name) {
        auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    }

    // Scrolling has to come before the measuring: visualItemRect() is relative to the viewport at
    // its present scroll position, so a row further down would otherwise give a point outside the
    // visible area. Row 308 is item 307.
    static QPoint rowCentre(QTreeWidget& tree, int row) {
        QTreeWidgetItem* item = tree.topLevelItem(row - 1);
        tree.scrollToItem(item);
        return tree.visualItemRect(item).center();
    }

    // The click goes to the viewport because that is the widget in which an item view receives its
    // mouse events, and rowCentre() gives its point in the same coordinates.
    static void clickRow(QDialog& dialog, int row) {
        QTreeWidget& tree = list(dialog);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rowCentre(tree, row));
    }

    // Members are destroyed in reverse order, so the line edit goes before its parent. With the
    // two swapped, owner_ would delete a child that was never allocated on the heap.
    QWidget owner_;
    QLineEdit txtAnimate_{&owner_};
    QPointer<QDialog> dialog_;
    int clicks_ = 0;
};

TEST_F(PickerTest, ListsTheWholeTableUnderItsCaptionOnDarkGreen) {
    pick("0000", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Animation");
        EXPECT_EQ(dialog.windowType(), Qt::Tool);
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(0x00, 0x40, 0x00));
        QTreeWidget& tree = list(dialog);
        EXPECT_EQ(tree.headerItem()->text(0), "Code");
        EXPECT_EQ(tree.headerItem()->text(1), "Description");
        const auto table = AnimationTable();
        // Both sizes are asserted before the loop, so that neither the table index nor the item
        // pointer can go out of range below.
        ASSERT_EQ(tree.topLevelItemCount(), 308);
        ASSERT_EQ(table.size(), 308U);
        for (int row = 0; row < 308; ++row) {
            const Animation& animation = table[static_cast<std::size_t>(row)];
            const QTreeWidgetItem* item = tree.topLevelItem(row);
            EXPECT_EQ(item->text(0).toStdString(), animation.code) << row;
            EXPECT_EQ(item->text(1).toStdString(), animation.name) << row;
        }
        const QString note = QStringLiteral(
            "Note that many of the CREATURE animations will crash either on the color selection "
            "screen upon importing a character or in game upon certain actions.  This is NOT a "
            "bug with this editor.  The game was not designed to have characters using all of "
            "these animations, but MANY are usable for characters.  Experiment on your own to "
            "find what works for you and if that means not performing some actions that may "
            "crash the game due to the animation you are using...then live with it.");
        bool noteShown = false;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            noteShown = noteShown || (label->text() == note && label->isVisible());
        EXPECT_TRUE(noteShown);
        EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), "Select");
        EXPECT_EQ(dialog.findChild<QLabel*>("Label2")->text(), "Cancel");
        dialog.reject();
    });
}

TEST_F(PickerTest, IsCentredOnItsOwner) {
    pick("", [this](QDialog& dialog) {
        // QRect rounds its centre down: the owner covers x 100 to 599 and y 100 to 699, which
        // gives (349, 399). The margin of 2 leaves room for one pixel of rounding in each
        // direction.
        EXPECT_LE((dialog.geometry().center() - owner_.geometry().center()).manhattanLength(), 2);
        dialog.reject();
    });
}

struct SelectionCase {
    const char* text;
    std::vector<int> selected; // rows, from 1
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case. It has to
// stay in the namespace of SelectionCase, or the report falls back to raw bytes.
void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << "txtAnimate \"" << c.text << '"';
}

// The leading colons matter: double_click.h declares tavrin::testing, so a plain testing:: in here
// would find that namespace and not GoogleTest's.
class OpeningSelection : public PickerTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(OpeningSelection, SelectsTheRowWhoseCodeIsTheWholeText) {
    pick(GetParam().text, [](QDialog& dialog) {
        EXPECT_EQ(selectedRows(dialog), GetParam().selected);
        dialog.reject();
    });
}

// Letter case is ignored, as "7f0c" finds row 199, but the text is neither padded nor trimmed:
// "100" does not find 0100 in row 2, and a space before 6000 prevents the match.
INSTANTIATE_TEST_SUITE_P(Texts, OpeningSelection,
                         ::testing::Values(SelectionCase{"6000", {84}},
                                           SelectionCase{"7f0c", {199}}, // KUO-TOA
                                           SelectionCase{"ED20", {308}}, SelectionCase{"0000", {1}},
                                           SelectionCase{"6203", {}}, // no such code
                                           SelectionCase{"100", {}},  // no leading zero
                                           SelectionCase{" 6000", {}}, SelectionCase{"", {}}));

TEST_F(PickerTest, ShowsTheSelectedRowInTheMiddleOfTheList) {
    pick("6000", [](QDialog& dialog) {
        QTreeWidget& tree = list(dialog);
        const QRect row = tree.visualItemRect(tree.currentItem());
        // A list cannot always scroll to put a row exactly at the centre, so being off by up to
        // one row height is accepted. Row 84 of 308 lies far enough from both ends for the list to
        // centre it.
        EXPECT_LE(std::abs(row.center().y() - tree.viewport()->rect().center().y()), row.height());
        dialog.reject();
    });
}

TEST_F(PickerTest, SelectWritesTheSelectedCodeInUpperCase) {
    EXPECT_EQ(pick("7f0c", [](QDialog& dialog) { clickLabel(dialog, "Label1"); }), "7F0C");
    EXPECT_EQ(clicks_, 1);
}

TEST_F(PickerTest, ARowChosenForATextThatIsNoCodeIsWrittenWithFourDigits) {
    EXPECT_EQ(pick("100",
                   [](QDialog& dialog) {
                       // Nothing is selected at the opening because "100" matches no code, so the
                       // "0100" written back must come from this click.
                       clickRow(dialog, 2);
                       EXPECT_EQ(selectedRows(dialog), std::vector<int>{2});
                       clickLabel(dialog, "Label1");
                   }),
              "0100");
}

TEST_F(PickerTest, SelectWithNoRowSelectedClosesWithoutAChange) {
    EXPECT_EQ(pick("6203", [](QDialog& dialog) { clickLabel(dialog, "Label1"); }), "6203");
    EXPECT_EQ(clicks_, 1);
}

TEST_F(PickerTest, DoubleClickOnARowSelectsItWithoutASound) {
    EXPECT_EQ(pick("6000",
                   [](QDialog& dialog) {
                       QTreeWidget& tree = list(dialog);
                       // The list opens around row 84, and rowCentre() scrolls it to the last row
                       // before the double click. That row holds ED20, and the double click alone
                       // closes the dialog.
                       testing::doubleClick(tree.viewport(), rowCentre(tree, 308));
                   }),
              "ED20");
    EXPECT_EQ(clicks_, 0);
}

TEST_F(PickerTest, CancelAfterChoosingAnotherRowLeavesTheText) {
    EXPECT_EQ(pick("6000",
                   [](QDialog& dialog) {
                       // Row 20 holds 1000, so a choice that leaked through Cancel would show as
                       // "1000" in place of "6000".
                       clickRow(dialog, 20);
                       clickLabel(dialog, "Label2");
                   }),
              "6000");
    EXPECT_EQ(clicks_, 1);
}

TEST_F(PickerTest, TheCloseBoxLeavesTheText) {
    EXPECT_EQ(pick("6000",
                   [](QDialog& dialog) {
                       clickRow(dialog, 20);
                       dialog.close();
                   }),
              "6000");
    EXPECT_EQ(clicks_, 0);
}

// Return selects and Escape cancels, as "Select" and "Cancel" do.
TEST_F(PickerTest, ReturnSelectsAndEscapeCancels) {
    EXPECT_EQ(pick("6000",
                   [](QDialog& dialog) {
                       clickRow(dialog, 20);
                       QTest::keyClick(&list(dialog), Qt::Key_Return);
                   }),
              "1000");
    // Read before the second pick(), because clicks_ keeps counting over all runs of one test. The
    // text needs no such care: pick() sets it to 6000 again although the box now reads 1000.
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(pick("6000",
                   [](QDialog& dialog) {
                       clickRow(dialog, 20);
                       QTest::keyClick(&list(dialog), Qt::Key_Escape);
                   }),
              "6000");
}

// Typing finds a row by its code and, where no code begins so, by its name.
TEST_F(PickerTest, TypingFindsARowByItsCodeOrItsName) {
    EXPECT_EQ(pick("",
                   [](QDialog& dialog) {
                       // No row is selected at the opening, so the result comes from the typing
                       // alone. No code begins with "kuo", which leaves the name KUO-TOA in row
                       // 199; "7f0" below begins several codes, and 7F00 is the one expected.
                       QTest::keyClicks(&list(dialog), QStringLiteral("kuo"));
                       QTest::keyClick(&list(dialog), Qt::Key_Return);
                   }),
              "7F0C");
    EXPECT_EQ(pick("",
                   [](QDialog& dialog) {
                       QTest::keyClicks(&list(dialog), QStringLiteral("7f0"));
                       QTest::keyClick(&list(dialog), Qt::Key_Return);
                   }),
              "7F00");
}

TEST_F(PickerTest, TabReachesBothButtons) {
    QStringList reached;
    pick("6000", [&reached](QDialog& dialog) {
        for (int step = 0; step < 6; ++step) {
            // A QLabel takes no part in the Tab order by default, so this passes only if the
            // dialog gives its labels a focus policy. With nothing focused yet the key goes to the
            // dialog itself, and an empty name is recorded when no widget has the focus after it.
            QWidget* focused = dialog.focusWidget();
            QTest::keyClick(focused != nullptr ? focused : &dialog, Qt::Key_Tab);
            reached << (dialog.focusWidget() != nullptr ? dialog.focusWidget()->objectName()
                                                        : QString());
        }
        dialog.reject();
    });
    EXPECT_TRUE(reached.contains(QStringLiteral("Label1")));
    EXPECT_TRUE(reached.contains(QStringLiteral("Label2")));
}

} // namespace
} // namespace tavrin
