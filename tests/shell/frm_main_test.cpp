// The window as it stands after start-up: its size, chrome, panels and every caption.

#include "tests/shell/window_fixture.h"

#include "widgets/image_list.h"
#include "widgets/label_button.h"
#include "widgets/twips.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTreeWidget>

namespace tavrin::testing {
namespace {

// QImage's comparison also looks at the format, so both sides are brought to RGB32 before they are
// compared. The conversion also drops transparency, leaving only the visible colours to differ.
QImage imageOf(const QPixmap& picture) {
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(WindowTest, IsABorderlessWindowOfItsTwipsSize) {
    startWindow();
    EXPECT_EQ(window_->size(), QSize(twipsToPixels(*window_, 6285), twipsToPixels(*window_, 7535)));
    if (window_->logicalDpiX() == 96) {
        EXPECT_EQ(window_->size(), QSize(419, 502));
    }
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
    // No task-bar button while the tray icon stands in for one.
    EXPECT_EQ(window_->windowFlags().testFlag(Qt::Tool), QSystemTrayIcon::isSystemTrayAvailable());
    // A window without a border has no frame around its contents, so both sizes must agree.
    EXPECT_EQ(window_->frameGeometry().size(), window_->size());
    EXPECT_EQ(window_->palette().color(QPalette::Window), QColor(71, 56, 37));
}

// One row of the table of image buttons. Position and size are in twips and go through twipsRect()
// before the comparison; the picture is the number handed to ImageList1.
struct Place {
    const char* name;
    int left, top, width, height;
    int picture; // 0: one of the not-available pictures
};

// Save and reset each have two images at the same place, such as imgSaveBut and imgSaveDis at
// 1800, 1200. Moving one of a pair means moving the other, since showing one and hiding the other
// is how the button seems to change its state.
TEST_F(WindowTest, ImageButtonsStandAtTheirPlacesShowingTheirNormalPictures) {
    startWindow();
    const Place places[] = {
        {"imgOpenBut", 480, 1200, 1245, 480, 8},      {"imgHelpBut", 3120, 1200, 1245, 480, 6},
        {"imgAboutBut", 4440, 1200, 1245, 480, 2},    {"imgBackupBut", 3120, 1800, 1245, 480, 13},
        {"imgRestoreBut", 4440, 1800, 1245, 480, 15}, {"imgExitBut", 5520, 360, 240, 225, 4},
        {"imgMinBut", 5520, 600, 240, 225, 25},       {"imgSaveBut", 1800, 1200, 1245, 480, 1},
        {"imgResetBut", 600, 1800, 2310, 480, 10},    {"imgSaveDis", 1800, 1200, 1245, 480, 0},
        {"imgResetDis", 600, 1800, 2310, 480, 0},
    };
    for (const Place& place : places) {
        QLabel* image = label(QString::fromLatin1(place.name));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->geometry(),
                  twipsRect(*window_, place.left, place.top, place.width, place.height))
            << place.name;
        // The two rows with picture 0 have no number in the image list, so the name decides:
        // imgSaveDis gets the save picture and the other row, imgResetDis, the reset one. A
        // further row with 0 would be taken for reset as well.
        const QPixmap expected = place.picture != 0 ? ImageList1(place.picture)
                                 : std::string_view(place.name) == "imgSaveDis"
                                     ? saveDisabledPicture()
                                     : resetDisabledPicture();
        EXPECT_EQ(imageOf(image->pixmap()), imageOf(expected)) << place.name;
    }
    // Until a file is shown, the not-available pictures stand in for save and reset.
    EXPECT_FALSE(widget(QStringLiteral("imgSaveBut"))->isVisible());
    EXPECT_FALSE(widget(QStringLiteral("imgResetBut"))->isVisible());
    EXPECT_TRUE(widget(QStringLiteral("imgSaveDis"))->isVisible());
    EXPECT_TRUE(widget(QStringLiteral("imgResetDis"))->isVisible());
}

TEST_F(WindowTest, BeforeAFileOnlyTheLauncherPanelShowsAndNothingCanBeEdited) {
    startWindow();
    // The nine panels share one rectangle, so at most one may be visible at a time or they would
    // cover each other. Before a file is open that is panel 8, the launcher.
    for (int i = 0; i < 9; ++i) {
        QWidget* panel = widget(QStringLiteral("fraSection_%1").arg(i));
        EXPECT_EQ(panel->geometry(), twipsRect(*window_, 120, 2880, 6015, 3000)) << i;
        EXPECT_EQ(panel->isVisible(), i == 8) << i;
    }
    // The position in this list is not the panel's number: "Ravenhold Launcher" is entry 10 but
    // panel 8, and "Inventory Editing" is entry 8 but panel 7. Code going from one to the other
    // needs a mapping.
    QComboBox* sections = list(QStringLiteral("cboSection"));
    EXPECT_EQ(sections->currentText(), QStringLiteral("Ravenhold Launcher"));
    EXPECT_FALSE(sections->isEnabled());
    EXPECT_FALSE(box(QStringLiteral("txtName"))->isEnabled());
    EXPECT_FALSE(box(QStringLiteral("txtAttributes_1"))->isVisibleTo(window_));
    EXPECT_FALSE(label(QStringLiteral("lblAttributes_1"))->isVisibleTo(window_));
    EXPECT_EQ(label(QStringLiteral("lblCurrent"))->text(),
              QStringLiteral("File Being Edited: -none-"));
    EXPECT_EQ(label(QStringLiteral("lblState"))->text(), QStringLiteral("Normal"));
    const QStringList expectedSections = {"Attributes",
                                          "More Attributes",
                                          "Weapon Proficiencies",
                                          "BG2 Weapon Proficiencies",
                                          "(Base) Saving Throws",
                                          "(Base) Resistances",
                                          "(Base) Thieving",
                                          "Custom Portraits",
                                          "Inventory Editing",
                                          "Spells",
                                          "Ravenhold Launcher",
                                          "Changes",
                                          ""};
    // The texts are collected first so that a single comparison covers their number, order and
    // wording, the empty last entry included.
    QStringList shown;
    for (int i = 0; i < sections->count(); ++i)
        shown << sections->itemText(i);
    EXPECT_EQ(shown, expectedSections);
}

TEST_F(WindowTest, PanelsAreDrawnWithTheirPictureAndTheWindowWithItsBackground) {
    startWindow();
    const QImage window = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // scaled() ignores the proportions of the picture unless told otherwise, which gives the same
    // stretching as the window's background is expected to have.
    const QImage background =
        ImageList1(31).scaled(window_->size()).toImage().convertToFormat(QImage::Format_RGB32);
    // A point of the band no control covers shows the window picture stretched.
    const QPoint bare(twipsToPixels(*window_, 60), twipsToPixels(*window_, 6600));
    EXPECT_EQ(window.pixel(bare), background.pixel(bare));

    // grab() draws the child controls too, so the compared point must stay free of them. The
    // centre of the launcher panel serves here; a control placed there would break the comparison
    // though the background were right.
    QWidget* panel = widget(QStringLiteral("fraSection_8"));
    const QImage drawn = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture =
        ImageList1(30).scaled(panel->size()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(drawn.pixel(panel->width() / 2, panel->height() / 2),
              picture.pixel(panel->width() / 2, panel->height() / 2));
}

// Pairs a control's object name with an expected text. The label test uses it for captions and the
// tool tip test for tips; both pointers refer to string literals, which last as long as the
// program.
struct Caption {
    const char* control;
    const char* text;
};

// The captions are compared letter by letter, including oddities such as "Charisma" without a
// colon. The controls are found by object name, so the order of the rows means nothing, and the
// numbers in the names do not follow the order on the screen.
TEST_F(WindowTest, EveryLabelReadsAsGiven) {
    startWindow();
    const Caption captions[] = {
        {"lblName", "Name:"},
        {"lblSection", "Section:"},
        {"lblAttributes_0", "Strength:"},
        {"lblAttributes_1", "/"},
        {"lblAttributes_2", "Dexterity:"},
        {"lblAttributes_3", "Constitution:"},
        {"lblAttributes_4", "Intelligence:"},
        {"lblAttributes_5", "Wisdom:"},
        {"lblAttributes_6", "Charisma"},
        {"lblAttributes_10", "(Base) Armor Class:"},
        {"lblAttributes_11", "(Base) THAC0:"},
        {"lblAttributes_12", "(Base) No. Attacks:"},
        {"lblAttributes_8", "(Base) HP:"},
        {"lblAttributes_9", "of"},
        {"lblAttributes_20", "(Base) Lore [Identify]:"},
        {"lblAttributes_13", "Gold Pieces:"},
        {"lblAttributes_14", "Alignment:"},
        {"lblAttributes_26", "Fallen:"},
        {"lblAttributes_19", "Class:"},
        {"lblAttributes_27", "Specialty:"},
        {"lblRacialEnemy", "Racial Enemy:"},
        {"lblAttributes_15", "Gender:"},
        {"lblAttributes_16", "Race:"},
        {"lblAttributes_7", "Total Exp:"},
        {"lblAttributes_22", "Levels:"},
        {"lblAttributes_23", "/"},
        {"lblAttributes_24", "/"},
        {"lblExpWorth", "Exp. Worth:"},
        {"lblStateCaption", "State:"},
        {"lblAnimate", "Animation:"},
        {"lblEA", "Enemy/Ally:"},
        {"lblWeaponProficiencies_0", "Large Sword:"},
        {"lblWeaponProficiencies_1", "Small Sword:"},
        {"lblWeaponProficiencies_2", "Bow:"},
        {"lblWeaponProficiencies_3", "Spear:"},
        {"lblWeaponProficiencies_4", "Blunt Weapons:"},
        {"lblWeaponProficiencies_5", "Spiked Weapons:"},
        {"lblWeaponProficiencies_6", "Axe:"},
        {"lblWeaponProficiencies_7", "Missile Weapons:"},
        {"lblProficiencyNote",
         "These are Weapon Proficiencies from the original BG.  You can set them and they actually "
         "show in BG2.  It is unknown whether they actually DO anything in BG2.  The new BG2 "
         "Weapon Proficiencies have not been added to this editor yet."},
        {"lblSavThrows_0", "Paralyze/Poison/Death:"},
        {"lblSavThrows_1", "Rod/Staff/Wand:"},
        {"lblSavThrows_2", "Petrify/Polymorph:"},
        {"lblSavThrows_3", "Breath Weapons:"},
        {"lblSavThrows_4", "Spells:"},
        {"lblResistances_0", "Fire:"},
        {"lblResistances_1", "Cold:"},
        {"lblResistances_2", "Electricity:"},
        {"lblResistances_3", "Acid:"},
        {"lblResistances_4", "Magic:"},
        {"lblResistances_5", "Magic Fire:"},
        {"lblResistances_6", "Magic Cold:"},
        {"lblResistances_7", "Slashing:"},
        {"lblResistances_8", "Crushing:"},
        {"lblResistances_9", "Piercing:"},
        {"lblResistances_10", "Missile:"},
        {"lblThief_0", "Open Locks:"},
        {"lblThief_1", "Move Silently:"},
        {"lblThief_2", "Find Traps:"},
        {"lblThief_3", "Pick Pockets:"},
    };
    for (const Caption& caption : captions) {
        QLabel* shown = label(QString::fromLatin1(caption.control));
        // Stops the test at a missing label, since the next line reads through the pointer. A
        // wrong text only records a failure, so one run reports every caption that differs.
        ASSERT_NE(shown, nullptr) << caption.control;
        EXPECT_EQ(shown->text(), QString::fromLatin1(caption.text)) << caption.control;
    }
    QLabel* note = label(QStringLiteral("lblProficiencyNote"));
    EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(255, 0, 255));
    EXPECT_EQ(control<QPushButton>(QStringLiteral("cmdState"))->text(), QStringLiteral("Click Me"));
    EXPECT_EQ(control<QPushButton>(QStringLiteral("cmdAnimate"))->text(),
              QStringLiteral("Click Me"));
}

// The tips come in two groups: single texts in a table and runs of numbered boxes that share one
// text. The numbers of the text boxes are not those of the labels: lblAttributes_2 reads
// "Dexterity:", whereas txtAttributes_2 is simply one of the boxes with the 25 limit.
TEST_F(WindowTest, EveryToolTipReadsAsGiven) {
    startWindow();
    std::vector<Caption> tips = {
        {"txtAttributes_0", "25 Max."},
        {"txtAttributes_1", "01 to 100 (00 also equals 100)"},
        {"txtAttributes_9", "-20 to 10"},
        {"txtAttributes_10", "-20 to 20"},
        {"cboAttacks", "0 to 5 per round (1/2 increments)"},
        {"txtAttributes_7", "25000 Max."},
        {"txtAttributes_8", "25000 Max."},
        {"txtAttributes_11", "0 to 100"},
        {"txtAttributes_13", "5 Million Max."},
        {"txtAttributes_12", "100 Million Max."},
        {"txtAttributes_14", "1 to 100 (untested)"},
        {"txtAttributes_15", "0 to 100 (untested)"},
        {"txtAttributes_16", "0 to 100 (untested)"},
        {"txtExpWorth",
         "This is the amount of experience your party gets upon killing this creature."},
        {"lblTop", "Hold down left mouse button to drag, right-click for menu."},
    };
    for (const char* ability : {"txtAttributes_2", "txtAttributes_3", "txtAttributes_4",
                                "txtAttributes_5", "txtAttributes_6"})
        tips.push_back({ability, "25 Max."});
    // Name patterns for the numbered boxes, with %1 replaced by the index. The loops below take
    // boxes 0 to 4 of the first, 17 to 27 of the second, which makes eleven, and 0 to 6 of the
    // third. Both ends count, so a box added to a run needs its loop's limit changed.
    const QString boxes[] = {QStringLiteral("txtSavThrows_%1"), QStringLiteral("txtAttributes_%1"),
                             QStringLiteral("txtThief_%1")};
    for (const Caption& tip : tips) {
        QWidget* shown = widget(QString::fromLatin1(tip.control));
        ASSERT_NE(shown, nullptr) << tip.control;
        EXPECT_EQ(shown->toolTip(), QString::fromLatin1(tip.text)) << tip.control;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(widget(boxes[0].arg(i))->toolTip(), QStringLiteral("1 to 20")) << i;
    for (int i = 17; i <= 27; ++i)
        EXPECT_EQ(widget(boxes[1].arg(i))->toolTip(), QStringLiteral("-100 to 100")) << i;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(widget(boxes[2].arg(i))->toolTip(), QStringLiteral("0 to 120")) << i;
}

// Checks the number of entries, the two ends and whether text can be typed, but not the entries
// between. For cboAttacks, 0 to 5 in steps of a half makes 11 values; as the last one is "4-1/2"
// and not "5", the list is not in numerical order, and an entry's position must not be taken as
// twice its value.
TEST_F(WindowTest, ListsHoldTheirEntries) {
    startWindow();
    const struct {
        const char* list;
        int count;
        const char* first;
        const char* last;
        bool editable;
    } lists[] = {
        {"cboAttacks", 11, "0", "4-1/2", false},
        {"cboAlignment", 15, "Lawful Good", "MASK_CHAOTIC", true},
        {"cboRep", 2, "False", "True", false},
        {"cboSpecialty", 10, "Non-Specialized", "Generalist", false},
        {"cboRacialEnemy", 27, "Beholder", "Vampire", true},
        {"cboClass", 133, "Mage", "Monk", true},
        {"cboSex", 9, "Male", "Summoned Demon", true},
        {"cboRace", 76, "Human", "DEMILICH", true},
        {"cboEA", 13, "INANIMATE", "ENEMY", true},
        {"cboWeaponProficiencies_0", 6, "0", "5", true},
        {"cboWeaponProficiencies_7", 6, "0", "5", true},
    };
    for (const auto& expected : lists) {
        QComboBox* shown = list(QString::fromLatin1(expected.list));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->count(), expected.count) << expected.list;
        EXPECT_EQ(shown->itemText(0), QString::fromLatin1(expected.first)) << expected.list;
        // The last entry is found through the list's real count, not the expected one, so a list
        // of the wrong length still shows which entry it ends with.
        EXPECT_EQ(shown->itemText(shown->count() - 1), QString::fromLatin1(expected.last))
            << expected.list;
        EXPECT_EQ(shown->isEditable(), expected.editable) << expected.list;
    }
}

TEST_F(WindowTest, TheSaveMenuHoldsItsTwoItemsAndASeparator) {
    startWindow();
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("mnuDropDown"));
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    // A separator counts as an action too, hence three for two items. The check has to stop the
    // test when it fails, because the lines below index the list directly.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Save CRE File As..."));
    // The object names matter as much as the texts, because a test can reach a menu or an action
    // through findChild() with its name.
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("mnuSaveAs"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Save and Export to RVH..."));
    EXPECT_EQ(items[2]->objectName(), QStringLiteral("mnuExportRVH"));
}

TEST_F(WindowTest, TheDragBandCoversTheTopAndMovesTheWindowWithTheLeftButton) {
    startWindow();
    QWidget* band = widget(QStringLiteral("lblTop"));
    EXPECT_EQ(band->geometry(), twipsRect(*window_, 0, 0, 6285, 1400));
    // The buttons lie over the band and take their own clicks.
    QWidget* open = widget(QStringLiteral("imgOpenBut"));
    EXPECT_EQ(window_->childAt(open->geometry().center()), open);

    // A known starting point makes the result exact: dragging by (30, 40) from (100, 80) must end
    // at (130, 120).
    window_->move(100, 80);
    const QPoint grip(20, 10);
    // The positions are relative to the band, which travels with the window. The window therefore
    // has to move by the distance between the pointer and the point where it was gripped, not to
    // the pointer itself.
    QTest::mousePress(band, Qt::LeftButton, {}, grip);
    QTest::mouseMove(band, grip + QPoint(30, 40));
    QTest::mouseRelease(band, Qt::LeftButton, {}, grip + QPoint(30, 40));
    EXPECT_EQ(window_->pos(), QPoint(130, 120));

    // Without the left button held the band moves nothing.
    QTest::mouseMove(band, grip + QPoint(60, 60));
    EXPECT_EQ(window_->pos(), QPoint(130, 120));
    // The right button belongs to the band's menu, so a press, move and release with it must leave
    // the window where the left-button drag put it.
    QTest::mousePress(band, Qt::RightButton, {}, grip);
    QTest::mouseMove(band, grip + QPoint(10, 10));
    QTest::mouseRelease(band, Qt::RightButton, {}, grip + QPoint(10, 10));
    EXPECT_EQ(window_->pos(), QPoint(130, 120));
}

// The entries a player's character holds show whole in their lists: every alignment, school
// and enemy/ally entry, the player classes, races and genders.
TEST_F(WindowTest, ThePlayersEntriesShowWholeInTheirLists) {
    startWindow();
    // A limit is set for classes and races because those lists go on with entries a player's
    // character does not hold: 18 of 133 classes and 6 of 76 races are measured. These must be the
    // first ones, so inserting an entry near the top shifts what is tested.
    const struct {
        const char* list;
        int entries; // the first so many; 0: all
    } lists[] = {{"cboAlignment", 0}, {"cboSpecialty", 0}, {"cboEA", 0}, {"cboRacialEnemy", 0},
                 {"cboClass", 18},    {"cboRace", 6},      {"cboSex", 0}};
    for (const auto& c : lists) {
        const QComboBox* box = list(QString::fromLatin1(c.list));
        QStyleOptionComboBox option;
        // initFrom() fills in only what all widgets have in common, such as size, font and state.
        // Whether the list is editable must be set by hand, as the style may give the text field
        // another width for it.
        option.initFrom(box);
        option.editable = box->isEditable();
        const int field =
            box->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                .width();
        // Each entry must leave 4 pixels of the field free: in a field of 100 pixels a text may be
        // at most 96 wide.
        const int count = c.entries > 0 ? c.entries : box->count();
        for (int i = 0; i < count; ++i)
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), field - 4)
                << c.list << " " << box->itemText(i).toStdString();
    }
}

// A label-button's outline lights while the pointer is over it and goes back to the idle
// colour once the pointer moves on over the panel or the window's background.
TEST_F(WindowTest, AnOutlineFallsBackToIdleOverThePanelAndTheWindow) {
    startWindow();
    // The sections can't be chosen until a file is open, so a sample creature is loaded before the
    // inventory panel is shown.
    openThroughButton(putCharacterFile("hero.cre", creatureFile(sampleCreature())));
    showSection(QStringLiteral("Inventory Editing"));
    QWidget* panel = widget(QStringLiteral("fraSection_7"));
    // The search starts at the panel and not at the window, since names as general as Label2 and
    // Shape1 could belong to controls elsewhere.
    auto* addChange = panel->findChild<QLabel*>(QStringLiteral("Label2"));
    auto* outline = panel->findChild<OutlineShape*>(QStringLiteral("Shape1"));
    ASSERT_NE(addChange, nullptr);
    ASSERT_NE(outline, nullptr);

    // Level with the button but in the middle of the panel, so the pointer leaves the button
    // sideways and lands on the panel's own surface.
    const QPoint besideTheButtons(panel->width() / 2,
                                  addChange->mapTo(panel, addChange->rect().center()).y());
    const QPoint underThePanel(window_->width() / 2, panel->geometry().bottom() + 20);
    // If a control lay at this point, the move would not stand for one over the bare window, and
    // the second round would prove nothing.
    ASSERT_EQ(window_->childAt(underThePanel), nullptr);
    // The cast gives both pairs the same type, which the braced list needs. The panel and the
    // window are tried separately because each has to notice the pointer for itself once it has
    // left the button.
    for (const auto& [area, point] : {std::pair{panel, besideTheButtons},
                                      std::pair{static_cast<QWidget*>(window_), underThePanel}}) {
        QTest::mouseMove(addChange, addChange->rect().center());
        ASSERT_EQ(outline->color(), kHoverOutline) << area->objectName().toStdString();
        QTest::mouseMove(area, point);
        EXPECT_EQ(outline->color(), idleOutlineColor()) << area->objectName().toStdString();
    }
}

// Every caption fits its label and every button its text, on every panel; with
// TAVRIN_SCREENSHOT_DIR set, each section is also saved as a picture there.
TEST_F(WindowTest, EveryCaptionFitsOnEveryPanelOfARealCreature) {
    // The creature comes from a corpus that may be absent, in which case the test is skipped and
    // not failed.
    const std::filesystem::path creature =
        std::filesystem::path(TAVRIN_CORPUS_DIR) / "cre" / "aurenaseph_auren.cre";
    if (!std::filesystem::exists(creature))
        GTEST_SKIP() << "no corpus";
    startWindow();
    openThroughButton(creature);
    // An unset variable gives an empty string, which turns the saving of pictures off below.
    const QString screenshots = qEnvironmentVariable("TAVRIN_SCREENSHOT_DIR");
    // The state's label has room for its longer word too.
    const QLabel* state = label(QStringLiteral("lblState"));
    EXPECT_LE(state->fontMetrics().horizontalAdvance(QStringLiteral("Not Normal")), state->width());
    QComboBox* sections = list(QStringLiteral("cboSection"));
    // Goes through the first nine entries of the section list by their text, from "Attributes" to
    // "Inventory Editing".
    for (int section = 0; section < 9; ++section) {
        showSection(sections->itemText(section));
        for (const QLabel* caption : window_->findChildren<QLabel*>()) {
            // Hidden labels belong to other panels and are measured when their own section is
            // shown. A wrapped text may be wider than its label when measured as one line, and an
            // empty one, as on a label that only shows a picture, has nothing to cut off.
            if (!caption->isVisible() || caption->wordWrap() || caption->text().isEmpty())
                continue;
            EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width())
                << caption->objectName().toStdString();
        }
        // A button's caption keeps the room of a letter M on either side.
        for (const QPushButton* button : window_->findChildren<QPushButton*>()) {
            if (!button->isVisible())
                continue;
            // The room is measured in the button's own font. With a text of 40 pixels and an M of
            // 10, the button must be at least 60 wide.
            const QFontMetrics metrics = button->fontMetrics();
            EXPECT_LE(metrics.horizontalAdvance(button->text()) +
                          2 * metrics.horizontalAdvance(QLatin1Char('M')),
                      button->width())
                << button->objectName().toStdString();
        }
        // Every cell of the inventory list shows its whole text.
        const auto* inventory = window_->findChild<QTreeWidget*>(QStringLiteral("lstvInv"));
        // The list is found on every round, hidden or not, but its columns are only measured while
        // its section is showing.
        if (inventory->isVisible()) {
            // Qt's styles keep the focus frame's margin plus one pixel on either side of a cell's
            // text. With a margin of 2 that is 2 * (2 + 1) = 6 pixels to add to each text.
            const int margins =
                2 * (inventory->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            for (int row = 0; row < inventory->topLevelItemCount(); ++row)
                for (int column = 0; column < inventory->columnCount(); ++column) {
                    const QString text = inventory->topLevelItem(row)->text(column);
                    EXPECT_LE(inventory->fontMetrics().horizontalAdvance(text) + margins,
                              inventory->header()->sectionSize(column))
                        << text.toStdString();
                }
            // The columns together must not be wider than the visible area, or the list would need
            // scrolling sideways. Widening one column for a long text can therefore fail here.
            EXPECT_LE(inventory->header()->length(), inventory->viewport()->width());
        }
        // Taken after the checks, which do not stop the test when they fail, so a section with a
        // caption that is too long still gets its picture.
        if (!screenshots.isEmpty())
            window_->grab().save(screenshots + QStringLiteral("/section%1.png").arg(section));
    }
}

} // namespace
} // namespace tavrin::testing
