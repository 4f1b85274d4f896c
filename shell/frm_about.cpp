/*
 * Builds the about box from fixed twip measures and runs its rising credits. The constructor lays
 * out the credits area, then the lower area, which also makes the notice label and the timer that
 * the constructor goes on to use. The first activation of the window starts the timer; from then
 * on each tick advances scroll_, moves the text to the new top and sets the wait before the next
 * one. An event filter on the areas around "OK" returns its outline to the idle colour and keeps
 * the focus off the credits.
 */
#include "shell/frm_about.h"

#include "platform/platform.h"
#include "platform/qt_text.h"
#include "platform/sound.h"
#include "shell/help_and_links.h"
#include "widgets/image_list.h"
#include "widgets/label_button.h"
#include "widgets/twips.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>

namespace tavrin {
namespace {

// Less the rest offset of 200 this must stay a multiple of the 25-twip step, or no tick would find
// the text exactly there and the pause would be lost: 2775 - 200 = 2575, which is 103 steps.
constexpr int kPictureHeight = 2775; // Picture1
constexpr int kTextLeft = 60;
constexpr int kTextWidth = 4050;
constexpr int kTextHeight = 18000;

// The values in the trailing comments hold blue, green and red from high byte to low, the reverse
// of QColor's arguments: &H000000FF& is pure red.
const QColor kCreditsColour{0xC0, 0xC0, 0x00}; // &H0000C0C0&
const QColor kLinkColour{0xFF, 0x00, 0x00};    // &H000000FF&
const QColor kNoticeColour{0x00, 0xC0, 0x00};  // &H0000C000&
const QColor kLightGrey{0xC0, 0xC0, 0xC0};

QWidget* blackArea(const char* name, QWidget* parent) {
    auto* area = new QWidget(parent);
    area->setObjectName(QString::fromLatin1(name));
    QPalette black = area->palette();
    black.setColor(QPalette::Window, Qt::black);
    area->setPalette(black);
    // Without this a plain child widget leaves its background unpainted and the dialog's own
    // colour shows instead of black.
    area->setAutoFillBackground(true);
    return area;
}

// Comic Sans MS where the system has it, else a rounded or narrow face of about its width.
QFont comicSans(double points) {
    QFont font;
    font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"),
                      QStringLiteral("DejaVu Sans Condensed")});
    font.setPointSizeF(points);
    return font;
}

// An address as a link shows it: without the scheme and the closing slash.
QString shownAddress(std::string_view address) {
    QString shown = toQString(address);
    shown.remove(QRegularExpression(QStringLiteral("^https?://")));
    if (shown.endsWith(QLatin1Char('/')))
        shown.chop(1);
    return shown;
}

// QLabel draws its text with WindowText, while text-entry widgets use Text, so both roles are set.
void setTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

// A web link of the about box: its caption and tool tip are the address it opens.
class WebLink final : public QLabel {
public:
    WebLink(std::string_view address, Platform& platform, QWidget* parent)
        : QLabel(shownAddress(address), parent), address_(address), platform_(platform) {
        setToolTip(text());
        setTextColour(*this, kLinkColour);
        QFont font = comicSans(12);
        font.setUnderline(true);
        setFont(font);
        setCursor(programCursor());
        // Comes after the font is set, because the size is worked out from text and font; no
        // layout corrects it later.
        adjustSize();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        // Qt sends the release to the widget that was pressed even if the pointer has since left
        // it, so the position is tested: dragging off the link before letting go cancels the
        // click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            platform_.openWebAddress(address_);
    }

private:
    // A copy of its own, since the constructor gets only a view; it keeps the scheme and closing
    // slash that the caption drops.
    std::string address_;
    Platform& platform_;
};

} // namespace

QString creditsText() {
    return QStringLiteral("Tavrin\n"
                          "Baldur's Gate II\n"
                          "v.1.0.0\n"
                          "\n"
                          "Written by the Tavrin contributors\n"
                          "Contact: through the project's source repository\n"
                          "\n"
                          "Thanks\n"
                          "to the Gibberlings Three and the IESDP,\n"
                          "whose notes on the game's files\n"
                          "made this editor possible,\n"
                          "to the makers of GemRB and Near Infinity,\n"
                          "and to every player who sent a\n"
                          "character file that would not load.\n"
                          "\n"
                          "Licence\n"
                          "MIT: Tavrin may be used, copied, changed\n"
                          "and shared freely, the copyright notice\n"
                          "kept. It comes without any warranty.\n"
                          "\n"
                          "Disclaimer\n"
                          "Baldur's Gate II is a trademark of its\n"
                          "owners. Tavrin is not made, endorsed or\n"
                          "supported by them. Keep a backup of your\n"
                          "characters before you edit them.");
}

// The leading line break leaves the label's first line empty and so sets the notice one line
// lower, below the links.
QString makersNotice() {
    return QStringLiteral("\nTavrin: a character editor for Baldur's Gate II.\n"
                          "Made by players, for players.");
}

FrmAbout::FrmAbout(Platform& platform, std::function<void()> clickSound, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), platform_(platform),
      clickSound_(std::move(clickSound)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About: Tavrin - Baldur's Gate II"));
    setFixedSize(twipsToPixels(*this, kWidthTwips), twipsToPixels(*this, kHeightTwips));
    layOutCredits();
    layOutLowerArea();

    // Load: the text just below the viewing area, the timer at its short step.
    lblAbout4->setText(makersNotice());
    scroll_ = CreditsScroll::atLoad(kPictureHeight, kTextHeight);
    placeText();
    // Only sets the interval; the timer is started by event() once the window is activated.
    Timer1->setInterval(CreditsScroll::kStepInterval);
    connect(Timer1, &QTimer::timeout, this, &FrmAbout::tick);

    // The size was fixed above, so rect() is already final here. Without an owner the position is
    // left to the window system.
    if (owner)
        move(owner->frameGeometry().center() - rect().center());
}

void FrmAbout::layOutCredits() {
    Picture1 = blackArea("Picture1", this);
    Picture1->setGeometry(twipsRect(*this, 0, 0, kWidthTwips, kPictureHeight));

    Text1 = new QTextEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, kCreditsColour);
    Text1->setPalette(palette);
    Text1->setPlainText(creditsText());
    // setAlignment works on the selected paragraphs, and each line of the credits is one; without
    // the selection only the first would be centred. Moving the cursor to the start afterwards
    // drops the selection, so no highlight is drawn.
    Text1->selectAll();
    Text1->setAlignment(Qt::AlignHCenter);
    Text1->moveCursor(QTextCursor::Start);
    Text1->viewport()->setCursor(Qt::ArrowCursor);
    // Without tracking, moves are reported only while a button is held down, and the filter would
    // miss a pointer merely passing over.
    Text1->viewport()->setMouseTracking(true);
    // Mouse events reach the viewport but focus events reach the text edit itself, so the filter
    // has to watch both.
    Text1->viewport()->installEventFilter(this);
    Text1->installEventFilter(this);
    Text1->hide(); // shown by the first tick, already in its place
}

void FrmAbout::layOutLowerArea() {
    Picture2 = blackArea("Picture2", this);
    // Starts 15 twips above Picture1's bottom edge and, being made later, covers that strip; 2760
    // + 1935 gives 4695, the box's full height.
    Picture2->setGeometry(twipsRect(*this, 0, 2760, kWidthTwips, 1935));
    Picture2->setMouseTracking(true);
    Picture2->installEventFilter(this);

    // A sunken divider across the top.
    const QColor lines[] = {palette().color(QPalette::Dark), palette().color(QPalette::Button)};
    for (int i = 0; i < 2; ++i) {
        auto* line = new QWidget(Picture2);
        line->setObjectName(QStringLiteral("Line1_%1").arg(i));
        QPalette linePalette = line->palette();
        linePalette.setColor(QPalette::Window, lines[i]);
        line->setPalette(linePalette);
        line->setAutoFillBackground(true);
        line->setAttribute(Qt::WA_TransparentForMouseEvents); // the pointer is over Picture2
        // At 96 dpi a pixel is 15 twips, so the lines start at pixels 4 and 6 and, each 2 pixels
        // high, touch to form one groove.
        line->setGeometry(0, twipsToPixels(*this, 60 + 30 * i), Picture2->width(), 2);
    }

    const struct {
        std::string_view address;
        int left, top;
    } links[] = {{kFanSiteAddress, 705, 120}, {kFanSiteSecondAddress, 735, 480}};
    for (int i = 0; i < 2; ++i) {
        auto* link = new WebLink(links[i].address, platform_, Picture2);
        link->setObjectName(QStringLiteral("Label2_%1").arg(i));
        link->move(twipsToPixels(*this, links[i].left), twipsToPixels(*this, links[i].top));
    }

    lblAbout4 = new QLabel(Picture2);
    lblAbout4->setObjectName(QStringLiteral("lblAbout_4"));
    lblAbout4->setGeometry(twipsRect(*this, 0, 720, kWidthTwips, 855));
    lblAbout4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblAbout4->setFont(comicSans(8.25));
    setTextColour(*lblAbout4, kNoticeColour);
    lblAbout4->setMouseTracking(true);
    lblAbout4->installEventFilter(this);

    const QRect ok = twipsRect(*this, 1200, 1440, 1815, 375);
    Shape1 = new OutlineShape(Picture2);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(ok);
    Label1 = new LabelButton(QStringLiteral("OK"), Picture2);
    Label1->setObjectName(QStringLiteral("Label1"));
    // One pixel in on each side, so that the label does not cover the outline drawn around it.
    Label1->setGeometry(ok.adjusted(1, 1, -1, -1));
    Label1->setFont(comicSans(12));
    setTextColour(*Label1, kLightGrey);
    Label1->setOutline(Shape1);
    connect(Label1, &LabelButton::released, this, [this] {
        // Calling an empty std::function throws, so a box made without a sound just closes.
        if (clickSound_)
            clickSound_();
        accept();
    });

    // Takes the focus so the credits never show a caret; it lies below the visible area.
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(0, height() + 10, 10, 10);
    Command1->setFocus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
}

// Positions are relative to Picture1, which clips its child: a top of 2775 lies wholly below the
// visible part, a negative one has scrolled out above. The pixels are worked out afresh from twips
// each time, so rounding does not add up over the ticks.
void FrmAbout::placeText() {
    Text1->setGeometry(twipsToPixels(*this, kTextLeft), twipsToPixels(*this, scroll_.textTop),
                       twipsToPixels(*this, kTextWidth), twipsToPixels(*this, kTextHeight));
}

// From a top of 2775, 103 ticks bring the text to 200; the 104th finds it there, moves it to 175
// and returns 4000, so the pause is spent at 175. The text goes on up to -18000, its full height
// above the area, and the tick after that puts it back at 2775. Setting the interval of a running
// timer restarts it, so the new wait counts from this tick.
void FrmAbout::tick() {
    Timer1->setInterval(scroll_.tick(0)); // Picture1 lies at the box's top
    placeText();
    Text1->show();
}

bool FrmAbout::event(QEvent* event) {
    // The type is tested first because events already arrive during construction, while Timer1 is
    // still null. The isActive test matters when the window is activated again: start() would
    // begin the current wait anew, lengthening a 4-second pause.
    if (event->type() == QEvent::WindowActivate && !Timer1->isActive())
        Timer1->start();
    return QDialog::event(event);
}

bool FrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::FocusIn) {
        Command1->setFocus();
        // False lets Text1 still handle its own focus event; the focus has already been passed on.
        return false;
    }
    // The pointer being over one of these means it is not over "OK", so the outline goes back to
    // idle. The event itself is not consumed.
    if (event->type() == QEvent::MouseMove &&
        (watched == Text1->viewport() || watched == Picture2 || watched == lblAbout4))
        Shape1->setColor(idleOutlineColor());
    return QDialog::eventFilter(watched, event);
}

} // namespace tavrin
