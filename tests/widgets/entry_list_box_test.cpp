#include "widgets/entry_list_box.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tavrin {
namespace {

// The drop-down of a narrow box shows its widest entry whole, also one added after the box was
// first opened.
TEST(EntryListBox, TheDropDownIsAsWideAsTheWidestEntryEachTimeItOpens) {
    QWidget window;
    window.resize(400, 300);
    auto* box = new EntryListBox(24, &window);
    box->setGeometry(10, 10, 60, 22);
    // A style whose drop-down is only as wide as its box unless told otherwise.
    std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(style, nullptr);
    box->setStyle(style.get());
    box->addItems({QStringLiteral("Mage"), QStringLiteral("Fighter/Mage/Cleric (dual)")});
    window.show();
    const QFontMetrics metrics(box->view()->font());
    const auto widthOf = [&metrics](const char* text) {
        return metrics.horizontalAdvance(QString::fromLatin1(text));
    };

    box->showPopup();
    EXPECT_GE(box->view()->width(), widthOf("Fighter/Mage/Cleric (dual)"));
    box->hidePopup();

    box->addItem(QStringLiteral("Fighter/Mage/Thief, a kit of a much longer name"));
    box->showPopup();
    EXPECT_GE(box->view()->width(), widthOf("Fighter/Mage/Thief, a kit of a much longer name"));
    box->hidePopup();
}

} // namespace
} // namespace tavrin
