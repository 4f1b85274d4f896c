/*
 * Edits a 32-bit word of state flags in a modal dialog of check boxes, and shows a one-word
 * summary of such a word in a label. The boxes themselves are the store: showFlags spreads a word
 * over them and capturedFlags gathers it again, so the owner calls the first before showing the
 * dialog and the second after it closes with OK. showEvent records the ticks at opening, and
 * reject puts them back. OK, by button or key, goes through closeWithOk, which emits closedWithOk
 * and keeps the ticks.
 */
#include "frm_state.h"

#include "widgets/dialog_parts.h"
#include "widgets/label_button.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace tavrin {
namespace {

// A caption's place is its bit number: "Sleeping" is bit 0, "Dead" bit 11 and "Confused" bit 31.
// Inserting or reordering entries would put captions on other bits without any error, since
// nothing else ties a text to its flag.
constexpr std::array<std::string_view, 32> kStateCaptions{"Sleeping",
                                                          "Berserk",
                                                          "Panic",
                                                          "Stunned",
                                                          "Invisible",
                                                          "Helpless",
                                                          "Frozen Death",
                                                          "Stone Death",
                                                          "Exploding Death",
                                                          "Flame Death",
                                                          "Acid Death",
                                                          "Dead",
                                                          "Silenced",
                                                          "Charmed",
                                                          "Poisoned",
                                                          "Hasted",
                                                          "Slowed",
                                                          "Infravision",
                                                          "Blind",
                                                          "Diseased",
                                                          "Feebleminded",
                                                          "Non-Detection",
                                                          "Impr. Invisibility",
                                                          "Bless",
                                                          "Chant",
                                                          "Draw Upon Holy Might",
                                                          "Luck",
                                                          "Aid",
                                                          "Chant (Bad)",
                                                          "Blur",
                                                          "Mirror Image",
                                                          "Confused"};

// The 32 boxes fill four columns of eight, each read from top to bottom.
constexpr int kRowsPerColumn = 8;

const QString kNote = QStringLiteral(
    "Many of these settings appear to not work.  It is unknown at this time if they are not "
    "implemented or only work on CRE's and not CHR's or if they work in conjunction with other "
    "settings.  Toggling these settings will not affect the small icon shown on the CHR portrait "
    "as they are separate and actually applied separately by spells and such.  I have not found "
    "how to place or remove these icons.");

const QColor kBackground{0x47, 0x38, 0x25}; // the main window's colour, &H00253847&
const QColor kText{0xC0, 0xC0, 0xC0};
const QColor kNormal{0x00, 0xC0, 0x00}; // &H0000C000&
// A light red: the dark red &H000000C0& is not readable on the panel's dark picture.
const QColor kNotNormal{0xFF, 0x70, 0x70};

} // namespace

// The click sound is called without a test for emptiness, so the owner must pass a callable
// function; an empty std::function would throw when a button is released.
FrmState::FrmState(QWidget* owner, std::function<void()> clickSound)
    : QDialog(owner, kToolDialogFlags), clickSound_(std::move(clickSound)) {
    setObjectName(QStringLiteral("frmState"));
    setWindowTitle(QStringLiteral("Character/Creature State"));
    setModal(true);
    colourDialog(*this, kBackground, kText);

    auto* selectAll = dialogLabelButton(QStringLiteral("Select All"), "Label3", Qt::red, this);
    auto* clearAll = dialogLabelButton(QStringLiteral("Clear All"), "Label2", Qt::green, this);
    auto* ok = dialogLabelButton(QStringLiteral("OK"), "Label1", Qt::white, this);

    auto* states = new QGroupBox(QStringLiteral("States"), this);
    states->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(states);
    for (int n = 0; n < 32; ++n) {
        auto* box =
            new QCheckBox(QString::fromLatin1(kStateCaptions[static_cast<std::size_t>(n)]), states);
        box->setObjectName(QStringLiteral("chkState_%1").arg(n));
        // Boxes go down a column before starting the next: box 13 lands in row 5 (13 % 8) of
        // column 1 (13 / 8).
        grid->addWidget(box, n % kRowsPerColumn, n / kRowsPerColumn);
        chkState[static_cast<std::size_t>(n)] = box;
    }

    QGroupBox* noteFrame = framedNote(kNote, "Frame2", this);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(selectAll);
    top->addSpacing(24);
    top->addWidget(clearAll);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(states);
    layout->addWidget(noteFrame);
    layout->addLayout(bottom);
    // The dialog takes the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(selectAll, &LabelButton::released, this, [this] { setAll(true); });
    connect(clearAll, &LabelButton::released, this, [this] {
        clickSound_();
        setAll(false);
    });
    connect(ok, &LabelButton::released, this, [this] {
        clickSound_();
        closeWithOk();
    });
}

void FrmState::showFlags(std::int32_t StateFlags) {
    // Taken as unsigned, the word shifts in zeros and the sign bit is a flag like the others. A
    // value of 5 ticks boxes 0 and 2, -1 ticks all 32, and the lowest negative number ticks box 31
    // alone.
    const auto bits = static_cast<std::uint32_t>(StateFlags);
    for (std::size_t n = 0; n < chkState.size(); ++n)
        chkState[n]->setChecked(((bits >> n) & 1U) != 0);
}

std::int32_t FrmState::capturedFlags() const {
    // Gathered unsigned, because bit 31 has no place in a positive signed number. With box 31
    // ticked the result is negative once cast back, which is the form showFlags accepts.
    std::uint32_t bits = 0;
    for (std::size_t n = 0; n < chkState.size(); ++n)
        if (chkState[n]->checkState() == Qt::Checked)
            bits |= 1U << n;
    return static_cast<std::int32_t>(bits);
}

// Remembers the ticks that a cancel returns to. The flags must therefore be in the boxes before
// the dialog is shown; ticks set later count as edits and are undone by reject.
void FrmState::showEvent(QShowEvent* event) {
    for (std::size_t n = 0; n < chkState.size(); ++n)
        openedWith_[n] = chkState[n]->checkState();
    QDialog::showEvent(event);
}

// Runs the same steps as the OK button, sound and signal included, instead of QDialog's own search
// for a default push button. Other keys go on to QDialog, which turns Escape into a call of
// reject.
void FrmState::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        clickSound_();
        closeWithOk();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog calls this for Escape and for the close box. The full check state is restored, not just
// ticked or unticked, so a greyed box would come back greyed.
void FrmState::reject() {
    for (std::size_t n = 0; n < chkState.size(); ++n)
        chkState[n]->setCheckState(openedWith_[n]);
    QDialog::reject();
}

// Changes the boxes only; the flags reach the owner when it next calls capturedFlags, and a cancel
// still undoes the change.
void FrmState::setAll(bool checked) {
    for (QCheckBox* box : chkState)
        box->setChecked(checked);
}

void FrmState::closeWithOk() {
    const bool anyChecked =
        std::ranges::any_of(chkState, [](const QCheckBox* box) { return box->isChecked(); });
    // Emitted before accept, so a directly connected receiver runs while the dialog is still open.
    // accept does not pass through reject, which is why the edited ticks survive.
    emit closedWithOk(anyChecked);
    accept();
}

void showStateSummary(QLabel& lblState, std::int32_t StateFlags) {
    // Compared with zero, not tested for being positive, so a word with only bit 31 set, which is
    // negative, still reads "Not Normal".
    const bool normal = StateFlags == 0;
    lblState.setText(normal ? QStringLiteral("Normal") : QStringLiteral("Not Normal"));
    // The label's palette is copied, changed in one role and set again, which leaves its other
    // colours alone.
    QPalette palette = lblState.palette();
    palette.setColor(QPalette::WindowText, normal ? kNormal : kNotNormal);
    lblState.setPalette(palette);
}

} // namespace tavrin
