#pragma once

#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrin {

// The dialogs of the main window: a fixed tool window with a close box and no minimise or
// maximise buttons.
inline constexpr Qt::WindowFlags kToolDialogFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The dialog's own background and text colours.
inline void colourDialog(QWidget& dialog, const QColor& background, const QColor& text) {
    QPalette colours = dialog.palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, text);
    dialog.setPalette(colours);
    dialog.setAutoFillBackground(true);
}

// A note in a frame of its own; the note label is "lblNote".
inline QGroupBox* framedNote(const QString& text, const char* frameName, QWidget* parent) {
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(QString::fromLatin1(frameName));
    auto* note = new QLabel(text, frame);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    (new QVBoxLayout(frame))->addWidget(note);
    return frame;
}

} // namespace tavrin
