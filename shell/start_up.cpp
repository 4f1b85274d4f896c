#include "shell/start_up.h"

#include "platform/platform.h"
#include "platform/ui.h"
#include "shell/frm_main.h"

namespace tavrin {
namespace {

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

StartUp::StartUp(Ui& ui, Platform& platform, std::filesystem::path programFolder)
    : ui_(ui), platform_(platform), sounds_(platform, std::move(programFolder)),
      window_(std::make_unique<FrmMain>(ui, sounds_)) {}

StartUp::~StartUp() = default;

bool StartUp::run() {
    Document& document = window_->document();
    RecordForm& form = window_->form();
    const GamePathLookup lookup = platform_.gamePath();
    document.setGameDirectory(lookup.GameDirectory);
    if (lookup.message)
        ui_.message(QString::fromStdString(*lookup.message));
    if (lookup.mustExit)
        return false;

    ui_.message(kStartWarning, QStringLiteral("WARNING"));
    sounds_.start();

    const std::filesystem::path& folder = sounds_.programFolder();
    if (!LoadItemCodeTable(folder / "bg2items.tv", form.codeTables().items)) {
        ui_.message(kItemsMissing, kFileMissingTitle, MessageButtons::Ok, MessageIcon::Critical);
        return true;
    }
    if (!LoadSpellCodeTable(folder / "bg2spells.tv", form.codeTables().spells)) {
        ui_.message(kSpellsMissing, kFileMissingTitle, MessageButtons::Ok, MessageIcon::Critical);
        return true;
    }
    form.pointPortraitsAt(document.inGameFolder("Portraits"));
    return true;
}

} // namespace tavrin
