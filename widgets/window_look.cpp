/*
 * Gives a window an 8-point font and a dark palette, replacing chosen roles in the palette it
 * already has.
 */
#include "widgets/window_look.h"

#include <QPalette>
#include <QWidget>

namespace tavrin {
namespace {

// The hex form runs blue, green, red: 0x47, 0x38, 0x25 are 71, 56, 37.
const QColor kWindowColour{71, 56, 37}; // &H00253847&, under the pictures
const QColor kParchment{0xEA, 0xDC, 0xB8};
const QColor kFadedParchment{0x8C, 0x80, 0x68};
const QColor kBoxColour{0x1E, 0x18, 0x10};
const QColor kButtonColour{0x4A, 0x3A, 0x26};
const QColor kSelection{0x8A, 0x5A, 0x20};

} // namespace

void applyWindowLook(QWidget& window) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    window.setFont(font);

    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, kWindowColour);
    // Active and Inactive match, so text keeps its colour when the window loses focus; only
    // disabled text fades.
    for (const QPalette::ColorRole text :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colours.setColor(QPalette::Active, text, kParchment);
        colours.setColor(QPalette::Inactive, text, kParchment);
        colours.setColor(QPalette::Disabled, text, kFadedParchment);
    }
    // Without a group argument, setColor covers all three groups, disabled included.
    colours.setColor(QPalette::Base, kBoxColour);
    colours.setColor(QPalette::AlternateBase, kButtonColour);
    colours.setColor(QPalette::Button, kButtonColour);
    colours.setColor(QPalette::Highlight, kSelection);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    window.setPalette(colours);
    window.setAutoFillBackground(true);
}

} // namespace tavrin
