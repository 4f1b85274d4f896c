#include "shell/start_up.h"

#include "model/preferences_file.h"
#include "platform/platform.h"
#include "platform/ui.h"
#include "shell/apply_settings.h"
#include "shell/frm_main.h"
#include "shell/frm_splash.h"
#include "shell/tray_menu.h"

namespace tavrin {
namespace {

constexpr int kLongestPaintWaitMs = 2000;
// How long the main window's building waits for the start-up window to reach the screen.
constexpr int kSplashPaintWaitMs = 100;

const QString kStartWarning = QStringLiteral(
    "This is TAVR2 v1.0.0 Beta 7.  This release has a few limitations and missing functionality.");
const QString kFileMissingTitle = QStringLiteral("FILE MISSING");
const QString kItemsMissing =
    QStringLiteral("To be able to use Inventory Editing, the file bg2items.tv\r\nmust be in the "
                   "same directory as this editor.");
const QString kSpellsMissing =
    QStringLiteral("To be able to use Spell Editing, the file bg2spells.tv\r\nmust be in the same "
                   "directory as this editor.");

} // namespace

StartUp::StartUp(Ui& ui, Platform& platform, std::filesystem::path programFolder,
                 std::optional<std::filesystem::path> preferencesFolder)
    : ui_(ui), platform_(platform), programFolder_(std::move(programFolder)),
      preferences_(std::move(preferencesFolder)), frmSplash_(std::make_unique<FrmSplash>()) {
    // Queued: the paint reaches the screen before the count is written to the disk.
    QObject::connect(frmSplash_.get(), &FrmSplash::firstPainted, this, &StartUp::counted,
                     Qt::QueuedConnection);
    QObject::connect(frmSplash_.get(), &FrmSplash::clicked, this, &StartUp::handOver);
    paintWait_.setSingleShot(true);
    paintWait_.setTimerType(Qt::PreciseTimer); // a coarse timer may end up to 5% early
    // A window that is never painted does not hold the program up for long.
    QObject::connect(&paintWait_, &QTimer::timeout, this, &StartUp::runSteps);
}

StartUp::~StartUp() = default;

FrmMain& StartUp::window() {
    if (!window_) {
        window_ = std::make_unique<FrmMain>(ui_, platform_, programFolder_, preferences_);
        window_->setSplash(frmSplash_.get());
        if (windowBuilt_)
            windowBuilt_(*window_);
    }
    return *window_;
}

// The start-up sequence, its steps in their order. ApplySounds sets the sound names before its
// first touch of the menu, which builds and loads the main window, and only then checks the
// menu: so the load step plays the chosen start sound.
std::vector<StartUp::Step> StartUp::steps() {
    const auto step = [](const char* name, std::function<void()> run) {
        return Step{name, [run = std::move(run)] {
                        run();
                        return true;
                    }};
    };
    // The start is counted on the start-up window's first paint, which the window system may
    // not have asked for yet.
    const auto waitForFirstPaint = [](const char* name, int longestMs) {
        return Step{name, nullptr, longestMs};
    };
    return {
        step("LoadPreferences", [this] { preferences_.LoadPreferences(); }),
        // On the screen while the start-up runs, so the player sees the program coming.
        step("ShowSplash", [this] { frmSplash_->show(); }),
        waitForFirstPaint("ShowSplash: the first paint", kSplashPaintWaitMs),
        step("ApplySounds: the sound names",
             [this] {
                 Preferences& values = preferences_.values;
                 values.SoundMode = correctedSoundMode(values.SoundMode);
                 window().sounds() = soundRolesFor(values.SoundMode);
             }),
        Step{"The main window's load", [this] { return load(); }},
        step("ApplySounds: the check mark",
             [this] {
                 ApplySounds(preferences_.values.SoundMode, window_->sounds(), window_->menu());
             }),
        step("ApplyScreenLimits", [this] { window_->applyScreenLimits(); }),
        step("ApplyBackground", [this] { window_->applyBackground(); }),
        step("LoadLaunchButtons", [this] { window_->LoadLaunchButtons(); }),
        // From here a click on the start-up window, or its first paint, hands over at once.
        step("HandOver: the start-up has run", [this] { started_ = true; }),
        waitForFirstPaint("HandOver: the first paint", kLongestPaintWaitMs),
        step("HandOver", [this] { handOver(); }),
    };
}

void StartUp::start() {
    steps_ = steps();
    next_ = 0;
    runSteps();
}

void StartUp::runSteps() {
    while (next_ < steps_.size()) {
        const Step& step = steps_[next_++];
        if (!step.run) {
            if (!counted_) {
                paintWait_.start(step.paintWaitMs);
                return; // counted() or the timer goes on
            }
            continue;
        }
        if (!step.run()) {
            frmSplash_->hide();
            emit finished(false);
            return;
        }
    }
    emit finished(true);
}

void StartUp::counted() {
    preferences_.CountStart();
    counted_ = true;
    handOver();
    if (paintWait_.isActive()) {
        paintWait_.stop();
        runSteps();
    }
}

void StartUp::handOver() {
    if (!started_)
        return;
    frmSplash_->hide();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool StartUp::load() {
    FrmMain& window = *window_;
    Document& document = window.document();
    RecordForm& form = window.form();
    // An Enhanced Edition game chosen in the "Game" menu needs no registry.
    if (!window.useStoredGame() && !window.lookUpClassicGame())
        return false;
    window.listGames();
    window.AddTrayIcon();

    ui_.message(kStartWarning, QStringLiteral("WARNING"));
    window.playStartSound();

    const std::filesystem::path& folder = window.programFolder();
    if (!LoadItemCodeTable(folder / "bg2items.tv", form.codeTables().items)) {
        ui_.message(kItemsMissing, kFileMissingTitle, MessageButtons::Ok, MessageIcon::Critical);
        return true;
    }
    // Without the limits every class may reach 5 stars; the file ships with the program.
    LoadProficiencyLimits(folder / "bg2profs.tv", form.codeTables().proficiencyLimits);
    if (!LoadSpellCodeTable(folder / "bg2spells.tv", form.codeTables().spells)) {
        ui_.message(kSpellsMissing, kFileMissingTitle, MessageButtons::Ok, MessageIcon::Critical);
        return true;
    }
    form.pointPortraitsAt(document.portraitsFolder());
    return true;
}

} // namespace tavrin
