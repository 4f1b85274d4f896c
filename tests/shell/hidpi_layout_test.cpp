// The main window laid out at a high pixel density (QT_SCALE_FACTOR=2 or QT_FONT_DPI=144, set
// by CTest): every caption and list entry still fits its control, no control is cut by its
// panel, and no two controls of a panel overlap.

#include "tests/shell/window_fixture.h"

#include "tables/value_tables.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTreeWidget>

namespace tavrin::testing {
namespace {

using HiDpiLayout = WindowTest;

QString where(const QWidget* widget) {
    QString path;
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        path = w->objectName() + QLatin1Char('/') + path;
    return path;
}

int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The room a combo box gives the text of its chosen entry.
int textRoomOf(const QComboBox& list) {
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    option.frame = list.hasFrame();
    return list.style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list)
        .width();
}

void expectCaptionsFit(QWidget& top) {
    for (const QLabel* label : top.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            // A wrapped text needs no more lines than the label has room for.
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << where(label).toStdString() << " \"" << label->text().toStdString() << '"';
            continue;
        }
        EXPECT_LE(widestLine(metrics, label->text()), room.width())
            << where(label).toStdString() << " \"" << label->text().toStdString() << '"';
        EXPECT_LE(metrics.height() * (label->text().count(QLatin1Char('\n')) + 1),
                  room.height() + 2)
            << where(label).toStdString() << " \"" << label->text().toStdString() << '"';
    }
    for (const QAbstractButton* button : top.findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        const QStyle& style = *button->style();
        // A check box's mark and its gap, or a push button's margins, beside the text.
        const int beside =
            qobject_cast<const QCheckBox*>(button)
                ? style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                      style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button)
                : 2 * style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()) + beside,
                  button->width())
            << where(button).toStdString() << " \"" << button->text().toStdString() << '"';
    }
    for (QComboBox* list : top.findChildren<QComboBox*>()) {
        if (!list->isVisible())
            continue;
        const QFontMetrics metrics(list->font());
        // The chosen entry in the box, and every entry in the drop-down list.
        EXPECT_LE(metrics.horizontalAdvance(list->currentText()), textRoomOf(*list))
            << where(list).toStdString() << " \"" << list->currentText().toStdString() << '"';
        list->showPopup();
        const int room = list->view()->viewport()->width();
        for (int i = 0; i < list->count(); ++i)
            EXPECT_LE(metrics.horizontalAdvance(list->itemText(i)), room)
                << where(list).toStdString() << " drop-down \"" << list->itemText(i).toStdString()
                << '"';
        list->hidePopup();
    }
    for (const QTreeWidget* tree : top.findChildren<QTreeWidget*>()) {
        if (!tree->isVisible())
            continue;
        const QFontMetrics metrics(tree->font());
        const int margin = 2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2;
        for (int column = 0; column < tree->columnCount(); ++column) {
            const QString heading = tree->headerItem()->text(column);
            EXPECT_LE(QFontMetrics(tree->header()->font()).horizontalAdvance(heading) + margin,
                      tree->columnWidth(column))
                << where(tree).toStdString() << " heading \"" << heading.toStdString() << '"';
            for (int row = 0; row < tree->topLevelItemCount(); ++row) {
                const QString text = tree->topLevelItem(row)->text(column);
                EXPECT_LE(metrics.horizontalAdvance(text) + margin, tree->columnWidth(column))
                    << where(tree).toStdString() << " \"" << text.toStdString() << '"';
            }
        }
    }
}

// Labels, boxes, lists and buttons of one panel: inside it, and apart from each other.
void expectControlsApart(const QWidget& panel) {
    std::vector<const QWidget*> controls;
    for (const QObject* child : panel.children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (control == nullptr || !control->isVisible() || control->isWindow())
            continue;
        if (qobject_cast<const QLabel*>(control) &&
            !qobject_cast<const QLabel*>(control)->pixmap().isNull())
            continue; // a picture under the controls, not a control
        controls.push_back(control);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(panel.rect().contains(controls[i]->geometry()))
            << where(controls[i]).toStdString() << " is cut by its panel";
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << where(controls[i]).toStdString() << " overlaps "
                << where(controls[j]).toStdString();
    }
}

TEST_F(HiDpiLayout, EveryPictureOfTheWindowIsDrawnForTheDenserScreen) {
    startWindow();
    // 1.5 or more screen pixels for each pixel of the window at 96 DPI.
    const double ratio = qGuiApp->devicePixelRatio();
    ASSERT_GE(ratio * window_->logicalDpiX() / 96.0, 1.5)
        << "devicePixelRatio " << ratio << ", logical DPI " << window_->logicalDpiX();
    // The buttons and the portrait placeholders: their @2x pictures, not stretched ones.
    int pictures = 0;
    for (const QLabel* label : window_->findChildren<QLabel*>()) {
        if (label->pixmap().isNull())
            continue;
        ++pictures;
        EXPECT_GE(label->pixmap().devicePixelRatio(), ratio) << where(label).toStdString();
    }
    EXPECT_GE(pictures, 10);
}

TEST_F(HiDpiLayout, EveryCaptionAndListEntryFitsInEverySection) {
    const auto file = putCharacterFile(
        "hero.chr", characterFile(sampleCreature(FileKind::Character), "Gorion of Candlekeep"));
    startWindow();
    openThroughButton(file);
    for (const std::string_view section : sectionNames()) {
        if (section.empty())
            continue;
        SCOPED_TRACE(std::string(section));
        showSection(QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())));
        expectCaptionsFit(*window_);
        for (int i = 0; i < 9; ++i) {
            const auto* panel = widget(QStringLiteral("fraSection_%1").arg(i));
            if (panel->isVisible())
                expectControlsApart(*panel);
        }
    }
}

TEST_F(HiDpiLayout, TheStateFlagsDialogFitsItsCaptions) {
    const auto file = putCharacterFile("hero.cre", creatureFile(sampleCreature()));
    startWindow();
    openThroughButton(file);
    showSection(QStringLiteral("More Attributes"));
    auto* dialog = window_->findChild<QDialog*>(QStringLiteral("frmState"));
    ASSERT_NE(dialog, nullptr);
    // The dialog is modal: it is looked at from inside its own event loop, then closed.
    bool looked = false;
    QTimer::singleShot(0, dialog, [&] {
        looked = dialog->isVisible();
        expectCaptionsFit(*dialog);
        expectControlsApart(*dialog);
        dialog->reject();
    });
    click(widget(QStringLiteral("cmdState")));
    EXPECT_TRUE(looked);
}

} // namespace
} // namespace tavrin::testing
