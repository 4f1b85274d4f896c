/*
 * Shows ten launch buttons and carries out what a mouse release on them asks for: left starts a
 * program, right configures the button. Button 0 starts the game and then runs the exit steps
 * supplied by the owner; the others start the path held in their record. Building the panel does
 * not read the records, so LoadLaunchButtons must run before buttons 1 to 9 have a path or
 * caption. Configuring goes from the path dialog to the caption prompt to the record store, after
 * which all buttons are loaded again from the store.
 */
#include "launcher/launcher_panel.h"

#include "launcher/frm_path.h"
#include "model/path_lookup.h"
#include "model/text_codec.h"
#include "platform/platform.h"
#include "platform/qt_text.h"
#include "platform/ui.h"
#include "widgets/image_list.h"
#include "widgets/twips.h"

#include <QDir>
#include <QEvent>
#include <QMouseEvent>

#include <utility>

namespace tavrin {
namespace {

const QString kEmptyCaption = QStringLiteral("- empty -");
const QString kTitle = QStringLiteral("Ravenhold Launcher");
// The notes at the right give the same colours with the bytes in the order blue, green, red:
// 253847 there is red 47, green 38, blue 25 here.
const QColor kFirstOutline{0x80, 0x80, 0x80};   // &H00808080&
const QColor kLaunchText{0xC0, 0xC0, 0xC0};     // &H00C0C0C0&
const QColor kEvenBackground{0x47, 0x38, 0x25}; // &H00253847&
const QColor kOddBackground{0x40, 0x40, 0x40};  // &H00404040&

struct Place {
    int left;
    int top;
};
// Indexed by button number, in twips: buttons 0 to 4 form the left column and 5 to 9 the right.
// The order must match the record numbers.
constexpr std::array<Place, kLaunchButtons> kButtonPlaces{{{140, 495},
                                                           {140, 900},
                                                           {140, 1320},
                                                           {140, 1710},
                                                           {140, 2100},
                                                           {3040, 495},
                                                           {3040, 900},
                                                           {3040, 1305},
                                                           {3040, 1710},
                                                           {3040, 2100}}};

// The second family is used where the first is not installed.
QFont sansSerif(double points, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void colour(QWidget& widget, QPalette::ColorRole role, const QColor& value) {
    // palette() is only read access, so a changed copy has to be set back on the widget.
    QPalette palette = widget.palette();
    palette.setColor(role, value);
    widget.setPalette(palette);
}

// Turns a button number into an array index without a sign conversion warning. The number must not
// be negative, as it would become a huge index.
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

// Presses of other buttons are accepted here, so they do not travel on to the parent widget.
void LaunchLabel::mousePressEvent(QMouseEvent* event) {
    // Only the left button gives the pressed look.
    if (event->button() == Qt::LeftButton)
        LabelButton::mousePressEvent(event);
    else
        event->accept();
}

void LaunchLabel::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    // A release outside the label reports nothing, so the user can drag off a button to change
    // their mind.
    const bool over = rect().contains(event->position().toPoint());
    // The base class finishes with the event before the signal goes out, because the handler may
    // open a dialog or close the window.
    LabelButton::mouseReleaseEvent(event);
    if (over)
        emit releasedWith(button);
}

LauncherPanel::LauncherPanel(QWidget* fraSection8, LauncherServices services)
    : QWidget(fraSection8), services_(std::move(services)) {
    setObjectName(QStringLiteral("launcherPanel"));
    // Without tracking, move events come only while a mouse button is held, and the outlines would
    // not be reset by plain movement.
    setMouseTracking(true);
    setGeometry(fraSection8->rect());
    fraSection8->installEventFilter(this); // the panel fills its section at every size
    build();
}

void LauncherPanel::build() {
    // Two copies of the title make the effect: number 0 is black and lies 30 twips to the right of
    // and 20 below the white number 1.
    for (int shadow : {0, 1}) {
        auto* title = new QLabel(kTitle, this);
        title->setObjectName(QStringLiteral("lblLauncher_%1").arg(shadow));
        title->setGeometry(shadow ? twipsRect(*this, 0, 70, 6015, 375)
                                  : twipsRect(*this, 30, 90, 6015, 375));
        title->setAlignment(Qt::AlignCenter);
        title->setFont(sansSerif(13.5, false));
        colour(*title, QPalette::WindowText, shadow ? Qt::white : Qt::black);
        title->setMouseTracking(true);
        // The labels cover part of the panel, so their mouse moves are watched as well;
        // eventFilter then resets the outlines when the pointer is over them.
        title->installEventFilter(this);
        lblLauncher[at(shadow)] = title;
    }
    lblLauncher[1]->raise(); // the black one behind gives the drop shadow

    for (int i = 0; i < kLaunchButtons; ++i) {
        const QRect place =
            twipsRect(*this, kButtonPlaces[at(i)].left, kButtonPlaces[at(i)].top, 2835, 330);
        auto* outline = new OutlineShape(this);
        outline->setObjectName(QStringLiteral("shaLaunch_%1").arg(i));
        outline->setGeometry(place);
        outline->setColor(kFirstOutline);
        shaLaunch[at(i)] = outline;

        auto* button =
            new LaunchLabel(i == 0 ? QStringLiteral("Baldur's Gate II") : kEmptyCaption, this);
        button->setObjectName(QStringLiteral("lblLaunch_%1").arg(i));
        button->setGeometry(place);
        button->setFont(sansSerif(12, true));
        // The background colour set below is painted only when the label fills its own background.
        button->setAutoFillBackground(true);
        colour(*button, QPalette::WindowText, kLaunchText);
        colour(*button, QPalette::Window, i % 2 == 0 ? kEvenBackground : kOddBackground);
        // The program's own pointer over its buttons.
        button->setCursor(programCursor());
        button->setOutline(outline);
        // Outline and label share one rectangle, so the outline has to lie on top or the filled
        // label would cover it.
        outline->raise();
        // All outlines are reset before this one is lit, so moving straight from one button to the
        // next leaves a single one highlighted. The number is captured by value because the loop
        // variable is gone when the signal arrives.
        connect(button, &LabelButton::hovered, this, [this, i] {
            resetOutlines();
            shaLaunch[at(i)]->setColor(kHoverOutline);
        });
        connect(button, &LaunchLabel::releasedWith, this,
                [this, i](Qt::MouseButton pressed) { released(i, pressed); });
        lblLaunch[at(i)] = button;
    }

    lblLauncherDir = new QLabel(QStringLiteral("Right-click on a button to configure."), this);
    lblLauncherDir->setObjectName(QStringLiteral("lblLauncherDir"));
    lblLauncherDir->setGeometry(twipsRect(*this, 0, 2640, 6015, 255));
    lblLauncherDir->setAlignment(Qt::AlignCenter);
    lblLauncherDir->setFont(sansSerif(8.25, true));
    colour(*lblLauncherDir, QPalette::WindowText, Qt::white);
    lblLauncherDir->setMouseTracking(true);
    lblLauncherDir->installEventFilter(this);
}

// Serves two kinds of watched object: the parent, for its size, and the text labels, for mouse
// moves. The event is then handed to the base class and not swallowed, so the watched widget still
// handles it.
bool LauncherPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (watched != parent() && event->type() == QEvent::MouseMove)
        resetOutlines();
    return QWidget::eventFilter(watched, event);
}

void LauncherPanel::mouseMoveEvent(QMouseEvent* event) {
    resetOutlines(); // the pointer is over the panel's background
    QWidget::mouseMoveEvent(event);
}

void LauncherPanel::resetOutlines() {
    for (OutlineShape* outline : shaLaunch)
        outline->setColor(idleOutlineColor());
}

void LauncherPanel::LoadLaunchButtons() {
    // Starts from 1 below because the game's button has no record. The caption, not the path,
    // decides whether a button is shown as empty.
    const std::array<LaunchEntry, kLaunchButtons> records = services_.records.loadAll();
    for (int i = 1; i < kLaunchButtons; ++i) {
        LaunchPath_[at(i)] = records[at(i)].path;
        LaunchCaption_[at(i)] = records[at(i)].caption;
        if (!LaunchCaption_[at(i)].isEmpty()) {
            lblLaunch[at(i)]->setText(LaunchCaption_[at(i)]);
            lblLaunch[at(i)]->setToolTip(LaunchPath_[at(i)]);
        } else {
            lblLaunch[at(i)]->setText(kEmptyCaption);
        }
    }
}

// Uses the paths held in memory, so it belongs after LoadLaunchButtons. An empty path leaves the
// button without a tooltip.
void LauncherPanel::setLaunchToolTips() {
    lblLaunch[0]->setToolTip(pathText(gameProgram()));
    for (int i = 1; i < kLaunchButtons; ++i)
        lblLaunch[at(i)]->setToolTip(LaunchPath_[at(i)]);
}

// The directory is asked for on every call and not remembered, so a change of it takes effect at
// the next click.
std::filesystem::path LauncherPanel::gameProgram() const {
    return findIgnoringCase(services_.gameDirectory(), "Baldur.exe");
}

void LauncherPanel::released(int i, Qt::MouseButton button) {
    // A right click on button 0 does nothing, as there is no record to configure.
    if (button == Qt::RightButton && i > 0) {
        ConfigureLaunchButton(i);
        // Runs after a cancelled configuration too, so the buttons show what the store holds
        // whatever the outcome.
        LoadLaunchButtons();
    } else if (button == Qt::LeftButton) {
        if (services_.clickSound)
            services_.clickSound();
        // The highlight goes before the launch, which may put up a message or close the window.
        // launch() stays last, since the panel may be gone when it returns.
        shaLaunch[at(i)]->setColor(idleOutlineColor());
        launch(i);
    }
}

void LauncherPanel::launch(int i) {
    if (i == 0) {
        launchGame();
        return;
    }
    const std::filesystem::path program = toPath(LaunchPath_[at(i)]);
    // An empty path is caught before startProgram is called. A program that fails to start gives
    // the same message.
    if (LaunchPath_[at(i)].isEmpty() ||
        !services_.platform.startProgram(program, program.parent_path()))
        services_.ui.message(QStringLiteral("Program is NOT here."), QStringLiteral("Missing File"),
                             MessageButtons::Ok, MessageIcon::Information);
}

// The game's program is looked for first and the unsaved work asked about before it starts, so
// that a No or a missing game leaves the editor as it was.
void LauncherPanel::launchGame() {
    const std::filesystem::path program = gameProgram();
    // With an error code the check does not throw: a file that cannot be examined counts as
    // missing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error)) {
        services_.ui.message(QStringLiteral("The game was not found: there is no Baldur.exe in "
                                            "\"%1\".")
                                 .arg(QDir::toNativeSeparators(
                                     QDir::cleanPath(pathText(services_.gameDirectory())))),
                             QStringLiteral("Missing File"), MessageButtons::Ok,
                             MessageIcon::Information);
        return;
    }
    // Without a confirmExit callback the launch goes ahead unasked; only a refusal stops it.
    if (services_.confirmExit && !services_.confirmExit())
        return;
    // Whether the game started is not examined: the editor closes either way.
    (void)services_.platform.startProgram(program, services_.gameDirectory());
    // Must remain the final step: no member may be used once the window can have closed.
    if (services_.exitSequence)
        services_.exitSequence(); // may close the window and this panel with it
}

// Asked again until the answer has 1 to 25 characters the record can keep; nullopt on Cancel.
std::optional<QString> LauncherPanel::askCaption() {
    for (;;) {
        // Cancel arrives as no value at all, which keeps it apart from an empty caption.
        std::optional<QString> caption = services_.ui.prompt(
            QStringLiteral("Enter a button caption (up to 25 characters)."),
            QStringLiteral("Application Name"), QStringLiteral("Application Name"));
        if (!caption)
            return std::nullopt;
        // An empty text or one of 26 characters brings the prompt back without a message; 25 is
        // still accepted.
        if (caption->isEmpty() || caption->size() > kLongestLaunchCaption)
            continue;
        // Each Windows-1252 character takes one byte, so a caption that passes both checks needs
        // at most 25 bytes in the record.
        if (fitsWindows1252(caption->toStdString()))
            return caption;
        services_.ui.message(QStringLiteral("The caption holds characters which a launch button "
                                            "cannot keep.\r\nType another caption."),
                             QStringLiteral("Caption Not Kept"), MessageButtons::Ok,
                             MessageIcon::Exclamation);
    }
}

void LauncherPanel::ConfigureLaunchButton(int i) {
    {
        // The inner block destroys the dialog before the caption is asked for. The answer comes
        // back through PathChoice_, passed by reference, so the result of exec() is not needed.
        FrmPath frmPath(services_.ui, PathChoice_, services_.owner ? services_.owner : window());
        frmPath_ = &frmPath;
        frmPath.exec();
    }
    // "0" and "-1" must be dealt with first, since everything after them treats PathChoice_ as a
    // path to store.
    if (PathChoice_ == QStringLiteral("0"))
        return;
    if (PathChoice_ == QStringLiteral("-1")) {
        services_.records.clear(i);
        return;
    }
    // Asked before anything is stored, so that a cancel here leaves both the record and the values
    // in memory untouched.
    const std::optional<QString> caption = askCaption();
    if (!caption)
        return; // the configuration is cancelled: the button stays as it was
    LaunchPath_[at(i)] = PathChoice_;
    LaunchCaption_[at(i)] = *caption;
    // The path has already passed the dialog's path rules and the caption the checks in
    // askCaption, as the record's limits require.
    services_.records.write(i, {LaunchPath_[at(i)], *caption});
}

} // namespace tavrin
